#pragma once

#include <QByteArray>

// PBKDF2 with HMAC-SHA-256 (RFC 8018): a key of `length` bytes from a password and a
// salt, stretched over `iterations` rounds. Built on Qt Core's hash alone, so the
// program need not load Qt Network at start for the one function it used from there;
// the keys are the ones QPasswordDigestor::deriveKeyPbkdf2 gives, which the PIN
// verifiers already kept on classroom PCs were made with. Empty for an iteration count
// or length below 1.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);
