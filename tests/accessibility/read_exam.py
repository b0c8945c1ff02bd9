"""Reads TAVRI through AT-SPI as a screen reader does, listening to the events that Orca
follows (focus, checked state, name changes). Opens "Prova d'esame" of the A and B
licence with Enter from the menu and checks that the first control to receive the focus
is the exam's "Vero", with statement 1 as its description; that V is heard as "Vero"
becoming checked; that moving on to statement 2 is heard as a focus event carrying
"Domanda 2 di 30" and the statement's text; that the buttons, the statement's text and
the tabs' names are there with their roles; and that closing the exam from its review
gives the focus to the verdict, named in full whatever its blinking.
Usage: read_exam.py PID (the program's process); keys are typed with xdotool on the
display of DISPLAY."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

TIMEOUT = 60


def fail(message):
    print("FALLITO: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        pump(0.2)
    fail("non trovato entro %d s: %s" % (TIMEOUT, what))


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def descendants(node):
    try:
        children = list(node)
    except (GLib.Error, ValueError):
        # A node that went away while it was read (a dialog closing).
        return
    for child in children:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def controls(app, role, name=None, description=None):
    found = []
    for node in descendants(app):
        try:
            if node.getRole() != role or not showing(node):
                continue
            if name is not None and node.name != name:
                continue
            if description is not None and node.description != description:
                continue
            found.append(node)
        except GLib.Error:
            continue
    return found


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s non ha l'azione Press: %s" % (node.name, names))
    action.doAction(names.index("Press"))


class Heard:
    """The events a screen reader hears: focus arriving on a control (with its name,
    description and role as they were then) and "checked" turning on or off."""

    WINDOWS = (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW, pyatspi.ROLE_APPLICATION)

    def __init__(self):
        self.focus = []
        self.checked = []
        self.renamed = []
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self.on_checked, "object:state-changed:checked")
        pyatspi.Registry.registerEventListener(self.on_renamed, "object:property-change:accessible-name")

    @staticmethod
    def describe(node):
        try:
            return (node.name, node.description, node.getRole())
        except GLib.Error:
            return ("", "", None)

    def on_focus(self, event):
        if event.detail1 == 1:
            name, description, role = self.describe(event.source)
            if role not in self.WINDOWS:
                self.focus.append((name, description))

    def on_checked(self, event):
        self.checked.append((self.describe(event.source)[0], event.detail1))

    def on_renamed(self, event):
        self.renamed.append(self.describe(event.source)[0])


def key(name):
    """Types a key on the program's display, as the candidate would."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def activate(pid, title):
    """Gives the keyboard to the program's window of that title, as a window manager
    does when the program starts or a dialog over the window closes (the display here
    has no window manager)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", title],
                           capture_output=True, text=True, check=False).stdout.split()
    for window in found:
        shown = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True).stdout.strip()
        if shown == title:
            subprocess.run(["xdotool", "windowfocus", window], check=True)
            return
    fail("finestra \"%s\" non trovata" % title)


def main():
    pid = int(sys.argv[1])
    app = wait_for("il programma sul bus dell'accessibilità", lambda: application(pid))
    heard = Heard()

    exam_buttons = wait_for("il pulsante \"Prova d'esame\" del menu",
                            lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Prova d'esame", "Patente A e B"))
    activate(pid, "TAVRI")
    exam_buttons[0].queryComponent().grabFocus()
    wait_for("il fuoco sul pulsante \"Prova d'esame\"", lambda: ("Prova d'esame", "Patente A e B") in heard.focus)
    pump(0.5)

    # Enter opens the exam: the first control to receive the focus is its "Vero", and
    # nothing of the menu left behind; the focus is told again with statement 1.
    heard.focus.clear()
    key("Return")
    wait_for("il fuoco su \"Vero\" con la domanda 1",
             lambda: [f for f in heard.focus if f[0] == "Vero" and f[1].startswith("Domanda 1 di 30: ")])
    if heard.focus[0][0] != "Vero":
        fail("il primo fuoco dopo Invio non è su \"Vero\": %s" % heard.focus)

    vero = wait_for("il pulsante \"Vero\"", lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Vero"))
    falso = controls(app, pyatspi.ROLE_PUSH_BUTTON, "Falso")
    if len(vero) != 1 or len(falso) != 1:
        fail("attesi un pulsante \"Vero\" e uno \"Falso\", trovati %d e %d" % (len(vero), len(falso)))
    statement = wait_for("il testo della domanda 1",
                         lambda: [n for n in controls(app, pyatspi.ROLE_LABEL, description="Domanda 1 di 30") if n.name])
    print("Testo della domanda 1: " + statement[0].name)

    # V: "Vero" is heard turning checked.
    key("v")
    wait_for("\"Vero\" selezionato dopo V", lambda: ("Vero", 1) in heard.checked)
    if not vero[0].getState().contains(pyatspi.STATE_CHECKED):
        fail("\"Vero\" non risulta selezionato dopo V")
    print("Dopo V: \"Vero\" selezionato")

    # The next statement is heard as the focus arriving again, with its number and text.
    heard.focus.clear()
    key("Right")
    text2 = wait_for("il testo della domanda 2",
                     lambda: [n.name for n in controls(app, pyatspi.ROLE_LABEL, description="Domanda 2 di 30") if n.name])[0]
    told = wait_for("il fuoco con \"Domanda 2 di 30\" e il suo testo",
                    lambda: [f for f in heard.focus if "Domanda 2 di 30" in f[0] + f[1] and text2 in f[0] + f[1]])
    print("Annunciato: %s, %s" % told[0])
    if vero[0].getState().contains(pyatspi.STATE_CHECKED):
        fail("\"Vero\" resta selezionato sulla domanda 2, senza risposta")

    press(falso[0])
    answered = "Domanda 2 di 30, risposta data: Falso, in vista"
    wait_for("la domanda 2 nominata con la risposta data",
             lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, answered))
    wait_for("l'evento del cambio di nome", lambda: answered in heard.renamed)
    wait_for("\"Falso\" selezionato", lambda: ("Falso", 1) in heard.checked)

    # The review, "Chiudi Esame" and its confirmation: the verdict takes the focus, and
    # keeps its whole name while it blinks.
    press(wait_for("il pulsante \"Riepilogo scheda\"",
                   lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Riepilogo scheda"))[0])
    press(wait_for("il pulsante \"Chiudi Esame\"", lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "Chiudi Esame"))[0])
    heard.focus.clear()
    press(wait_for("il pulsante \"OK\" della conferma", lambda: controls(app, pyatspi.ROLE_PUSH_BUTTON, "OK"))[0])
    wait_for("la conferma chiusa", lambda: not controls(app, pyatspi.ROLE_PUSH_BUTTON, "OK"))
    activate(pid, "TAVRI - Esame AB: riepilogo")
    verdict = wait_for("il fuoco sull'esito", lambda: [f[0] for f in heard.focus if f[0].startswith("Esito: ")])[0]
    if not verdict.endswith("RESPINTO"):
        fail("esito inatteso con due risposte su trenta: " + verdict)
    for _ in range(3):
        pump(0.35)
        if not controls(app, pyatspi.ROLE_LABEL, verdict):
            fail("l'esito \"%s\" scompare mentre lampeggia" % verdict)
    print("Annunciato: " + verdict)
    print("Letti: apertura con Invio, Vero selezionato, domanda 2 annunciata, esito con il fuoco.")


if __name__ == "__main__":
    main()
