/*
 * Prints the prompt to standard error, then reads one line from standard input byte by byte while
 * a scoped guard keeps terminal echo off. The guard's destructor restores the saved settings once
 * the line has been read. A trailing CR is dropped. Input that ends before any byte gives no
 * value.
 */
#include "SecretInput.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Echo off on the terminal for as long as it lives.
class HiddenTyping
{
public:
    HiddenTyping()
    {
        // m_terminal stays false for a pipe or when the settings can't be read, so neither
        // constructor nor destructor touches the terminal then.
        m_terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (!m_terminal)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before echo went off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~HiddenTyping()
    {
        if (!m_terminal)
            return;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
        // The Enter that ended the line was not shown either.
        std::fputs("\n", stderr);
    }
    HiddenTyping(const HiddenTyping &) = delete;
    HiddenTyping &operator=(const HiddenTyping &) = delete;

private:
    termios m_saved{};
    bool m_terminal = false;
};

} // namespace

std::optional<QString> readSecret(const QString &prompt)
{
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
    HiddenTyping hidden;
    std::string line;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(char(c));
    }
    // A last line without a newline still counts; only input that ends at once gives nothing.
    if (!any)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}
