#pragma once

#include <QString>
#include <QtGlobal>

// A part of the program that lives in a library of its own, a module, loaded the first
// time it is needed and only once: a start that never uses it does not load the
// libraries behind it. A module exports one function, `extern "C" Interface *NAME(int
// version)`, which answers nullptr to a program of another version; only plain classes
// cross between the module and the program (desktop/SoundModule.h says why).
//
// A module that is missing, cannot be loaded or comes from another build is left out:
// module() is then nullptr, and one Italian line on stderr names the file and says what
// the program does without it. The library is never unloaded.
class ModuleLoader
{
public:
    // `kind` completes "modulo …" ("dei suoni"); `without` says what the program does
    // without the module ("il programma funziona senza suoni né voce").
    ModuleLoader(QString path, const char *entry, int version, QString kind, QString without);

    template <class Interface>
    Interface *module()
    {
        if (!m_tried) {
            m_tried = true;
            // Called through a pointer of the function's own type: any other is
            // undefined behaviour, which the sanitizer build reports.
            using Entry = Interface *(*)(int version);
            if (const auto entry = reinterpret_cast<Entry>(resolveEntry())) {
                m_module = entry(m_version);
                if (!m_module)
                    leftOut(QStringLiteral("è di un'altra versione del programma"));
            }
        }
        return static_cast<Interface *>(m_module);
    }

private:
    // Loads the library and finds its function; nullptr, once told, when either fails.
    QFunctionPointer resolveEntry();
    // Tells on stderr why the module is left out.
    void leftOut(const QString &problem) const;

    QString m_path;
    const char *m_entry;
    int m_version;
    QString m_kind;
    QString m_without;
    bool m_tried = false;
    void *m_module = nullptr;
};
