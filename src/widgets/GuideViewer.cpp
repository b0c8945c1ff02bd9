/*
 * Shows the guide's Markdown pages in a frameless, application-modal dialog laid exactly over the
 * form that opened it, with fonts and margins scaled from the form's size against the 1024 x 768
 * design canvas. The constructor builds the title, close button, text browser and key line, then
 * openPage checks the file and hands it to QTextBrowser::setSource. The browser's sourceChanged
 * signal runs pageShown, which keeps the URL fragment in m_anchor, narrows pictures and scrolls to
 * the matching heading. Clicked links come through follow, since the browser never opens them
 * itself. showEvent repeats the fitting and scrolling once the window has its final size.
 */
#include "widgets/GuideViewer.h"

#include "platform/ProgramFolder.h"
#include "widgets/Design.h"
#include "widgets/FormBehaviour.h"
#include "widgets/ScreenReader.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// A page of the guide is a few kilobytes; anything far larger is not one.
constexpr qint64 kLargestPage = 1024 * 1024;

// One folder for every viewer in the process, held in a function-local static; empty means
// guideFolder() is used.
QString &chosenFolder()
{
    static QString folder;
    return folder;
}

// Empty for any block that is not a heading, and for a heading with only spaces, so callers treat
// emptiness as "no heading here".
QString headingOf(const QTextBlock &block)
{
    return block.blockFormat().headingLevel() > 0 ? block.text().trimmed() : QString();
}

} // namespace

QString GuideViewer::folder()
{
    return chosenFolder().isEmpty() ? guideFolder() : chosenFolder();
}

void GuideViewer::setFolder(const QString &folder)
{
    chosenFolder() = folder;
}

GuideViewer::GuideViewer(QWidget *form, const QString &folder, const GuidePlace &place)
    : QDialog(form), m_folder(folder)
{
    setObjectName(QStringLiteral("Guida"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setScreenTitle(this, QStringLiteral("Guida"));
    ScreenReader::name(this, QStringLiteral("Guida di TAVRI"));
    // Same global top-left corner and same size as the form, so the guide covers the screen it was
    // opened from.
    setGeometry(QRect(form->mapToGlobal(QPoint(0, 0)), form->size()));
    setStyleSheet(QStringLiteral("GuideViewer { background: white; border: 3px solid black; }"));

    // The smaller of the two ratios keeps the design proportions. For a 1280 x 800 form f =
    // min(1.25, 1.0417) = 1.0417, so design 12 points gives 13. The floor of 8 keeps small forms
    // readable: design 10 at f = 0.5 would give 5, so 8 is used.
    const double f = std::min(form->width() / 1024.0, form->height() / 768.0);
    const auto points = [f](qreal design) { return std::max(8.0, std::nearbyint(design * f)); };

    auto *title = new QLabel(QStringLiteral("Guida di TAVRI"), this);
    title->setObjectName(QStringLiteral("GuidaTitolo"));
    title->setFont(Design::arial(points(15), true));
    auto *close = new QPushButton(QStringLiteral("Chiudi (Esc)"), this);
    close->setObjectName(QStringLiteral("GuidaChiudi"));
    close->setFont(Design::arial(points(11)));
    // The text keeps the focus; Esc does what the button does.
    close->setFocusPolicy(Qt::NoFocus);
    close->setAutoDefault(false);
    ScreenReader::name(close, QStringLiteral("Chiude la guida"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("GuidaTesto"));
    // Links are not opened by the browser: every click reaches follow, which chooses between
    // desktop browser, scrolling and another page.
    m_browser->setOpenLinks(false);
    m_browser->document()->setDefaultFont(Design::font(QStringLiteral("Verdana"), points(12)));
    m_browser->document()->setDocumentMargin(points(12));
    connect(m_browser, &QTextBrowser::anchorClicked, this, &GuideViewer::follow);
    // setSource emits sourceChanged once it has loaded, so pageShown runs for the first page and
    // for every page opened later.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &GuideViewer::pageShown);

    m_keys = new QLabel(QStringLiteral("Frecce, Pag↑ e Pag↓ scorrono; Tab passa ai collegamenti e Invio li apre; "
                                       "Alt+← torna indietro; Esc chiude la guida."),
                        this);
    m_keys->setObjectName(QStringLiteral("GuidaTasti"));
    m_keys->setFont(Design::arial(points(10)));
    m_keys->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    const int margin = int(std::lround(12 * f));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(top);
    layout->addWidget(m_browser, 1);
    layout->addWidget(m_keys);
    // Laid out now, so the browser already has a width when the first page's pictures are fitted.
    layout->activate();

    openPage(place.page, place.anchor);
    // Focusing the dialog focuses the text, which is where the scrolling keys act.
    setFocusProxy(m_browser);
    m_browser->setFocus(Qt::OtherFocusReason);
}

QString GuideViewer::section() const
{
    // Walks back from the cursor's block to the nearest heading at or before it.
    for (QTextBlock block = m_browser->textCursor().block(); block.isValid(); block = block.previous()) {
        if (const QString heading = headingOf(block); !heading.isEmpty())
            return heading;
    }
    return QString();
}

void GuideViewer::openPage(const QString &page, const QString &anchor)
{
    // The page name is relative to this viewer's folder.
    const QFileInfo file(QDir(m_folder).filePath(page));
    if (!file.isFile() || !file.isReadable()) {
        refuse(QStringLiteral("La guida non si trova: manca il file %1.\n\n"
                              "Reinstallare il programma, oppure leggere la guida nella cartella docs/guida.")
                   .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        return;
    }
    // Checked only after the file is known to exist and be readable, so each message names one
    // cause.
    if (file.size() > kLargestPage) {
        refuse(QStringLiteral("La pagina della guida %1 non è una pagina della guida: è troppo grande.")
                   .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        return;
    }
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    // The fragment travels inside the URL and comes back to pageShown through sourceChanged.
    m_browser->setSource(url, QTextDocument::MarkdownResource);
}

void GuideViewer::refuse(const QString &message)
{
    // Cleared so that a later scrollToSection, such as the one after showing, goes to the top of
    // the message instead of looking for a heading.
    m_anchor.clear();
    m_browser->setPlainText(message);
    ScreenReader::name(m_browser, QStringLiteral("Guida: pagina mancante"), message);
}

// A link to another page opens it here, at its section; a link to a section of this page
// scrolls there; an address on the web goes to the browser of the desktop.
void GuideViewer::follow(const QUrl &link)
{
    if (!link.scheme().isEmpty() && !link.isLocalFile()) {
        QDesktopServices::openUrl(link);
        return;
    }
    // No path means a link inside this page: only its fragment is used.
    if (link.path().isEmpty()) {
        m_anchor = link.fragment();
        scrollToSection();
        return;
    }
    // Resolved against the page on show, then made relative to the folder again for openPage; a
    // link to anything other than a .md file is ignored.
    const QString path = m_browser->source().resolved(link).toLocalFile();
    const QString relative = QDir(m_folder).relativeFilePath(path);
    if (relative.endsWith(QStringLiteral(".md")))
        openPage(relative, link.fragment());
}

void GuideViewer::pageShown(const QUrl &url)
{
    m_anchor = url.fragment();
    fitPictures();
    scrollToSection();
}

void GuideViewer::scrollToSection()
{
    QTextDocument *document = m_browser->document();
    int y = 0;
    QTextBlock target;
    // With no anchor the loop does not run, so y stays 0 and the cursor goes to the start. The
    // same happens when no heading's anchor matches.
    for (QTextBlock block = document->begin(); block.isValid() && !m_anchor.isEmpty(); block = block.next()) {
        if (const QString heading = headingOf(block); !heading.isEmpty() && headingAnchor(heading) == m_anchor) {
            target = block;
            y = int(document->documentLayout()->blockBoundingRect(block).top());
            break;
        }
    }
    // Set on both sides of setTextCursor, because placing the cursor can scroll the view just
    // enough to show it; the second call puts the heading at the top.
    m_browser->verticalScrollBar()->setValue(y);
    QTextCursor cursor(target.isValid() ? target : document->begin());
    m_browser->setTextCursor(cursor);
    m_browser->verticalScrollBar()->setValue(y);
    // The page is named by its first block's heading, and the section falls back to it before any
    // heading.
    const QString page = headingOf(document->begin());
    const QString section = headingOf(cursor.block());
    ScreenReader::name(m_browser, QStringLiteral("Guida: ") + (section.isEmpty() ? page : section), page);
}

// The screenshots are as large as the screens they show: each picture is drawn at most
// as wide as the text.
void GuideViewer::fitPictures()
{
    QTextDocument *document = m_browser->document();
    // Room for a picture: the viewport width less the document margin on both sides and 4 pixels.
    // For example 800 − 2 × 13 − 4 = 770.
    const qreal widest = m_browser->viewport()->width() - 2 * document->documentMargin() - 4;
    if (widest <= 0)
        return;
    // Positions are gathered before any format changes, because changing a format can merge or
    // split the fragments being walked.
    struct Picture { int position; int length; QTextImageFormat format; };
    QVector<Picture> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                pictures.append({fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
        }
    }
    for (Picture &picture : pictures) {
        // The resource may be held as bytes, as a QImage or as a QPixmap; any other form leaves
        // the size empty and the picture is skipped.
        const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(picture.format.name()));
        QSize size;
        if (resource.typeId() == QMetaType::QByteArray)
            size = QImage::fromData(resource.toByteArray()).size();
        else if (resource.typeId() == QMetaType::QImage)
            size = resource.value<QImage>().size();
        else if (resource.typeId() == QMetaType::QPixmap)
            size = resource.value<QPixmap>().size();
        if (size.isEmpty())
            continue;
        // Wider pictures shrink to fit and keep their proportions: 1600 x 900 at 770 becomes 770 x
        // 433.1. Narrower ones get their own size set explicitly.
        const qreal width = std::min<qreal>(size.width(), widest);
        picture.format.setWidth(width);
        picture.format.setHeight(width * size.height() / size.width());
        QTextCursor cursor(document);
        // The cursor selects exactly the picture's fragment, and its format is replaced by the
        // resized one.
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
}

void GuideViewer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The final size of the text is known once the window shows.
    QTimer::singleShot(0, this, [this] {
        fitPictures();
        scrollToSection();
        m_browser->setFocus(Qt::OtherFocusReason);
    });
}
