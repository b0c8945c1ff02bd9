#pragma once

#include "core/GuidePlace.h"

#include <QDialog>

class QLabel;
class QTextBrowser;
class QUrl;

// The candidates' guide, read from its Markdown pages as Qt renders them, in a window
// over the screen it was opened from, with that screen's size and scale. It opens at the
// screen's own section; the arrows, Page Up and Page Down scroll, Tab reaches the links
// and Enter follows one, Alt+Left goes back, Esc closes. Screen readers meet a dialog
// named after the guide whose text has the focus. A page that cannot be read is named in
// the window, in Italian, in place of the text.
class GuideViewer : public QDialog
{
    Q_OBJECT
public:
    GuideViewer(QWidget *form, const QString &folder, const GuidePlace &place);

    QTextBrowser *browser() const { return m_browser; }
    // The heading of the section the reader is in: the last heading at or before the text
    // cursor, which opening a section puts on its heading ("" before the first heading).
    QString section() const;

    // The folder whose guide every screen shows: the program's (platform's guideFolder())
    // unless one was set, as tests do.
    static QString folder();
    static void setFolder(const QString &folder);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openPage(const QString &page, const QString &anchor);
    void follow(const QUrl &link);
    void pageShown(const QUrl &url);
    void scrollToSection();
    void fitPictures();
    void refuse(const QString &message);

    QString m_folder;
    QString m_anchor;
    QTextBrowser *m_browser;
    QLabel *m_keys;
};
