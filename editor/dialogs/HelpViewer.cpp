// The help viewer window (see HelpViewer.h).
#include "editor/dialogs/HelpViewer.h"

#include "menudoc/SafeFile.h"
#include "menudoc/Utils.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <optional>

namespace {

// A text browser that takes the pictures of the help from their data:
// addresses (base64), so the one file carries everything it shows.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}

    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() == QLatin1String("data")) {
            const QByteArray whole = name.toString(QUrl::FullyEncoded).toLatin1();
            const qsizetype comma = whole.indexOf(',');
            if (comma > 0 && whole.left(comma).endsWith(";base64")) {
                const QByteArray bytes =
                    QByteArray::fromBase64(QByteArray::fromPercentEncoding(whole.mid(comma + 1)));
                if (type == QTextDocument::ImageResource) {
                    QImage img;
                    if (img.loadFromData(bytes)) return img;
                    return {};
                }
                return bytes;
            }
            return {};
        }
        // Nothing is fetched from outside the help file.
        return {};
    }
};

QPointer<HelpViewer> viewer;

// Makes `owner` (null: none) the owner of the viewer as far as modality goes:
// a modal owner does not block it, so it takes the mouse, the wheel and the
// keys while that window is open. An owner that stays on top of others (the
// About box) also takes the viewer into its layer, which the window manager
// sees only when the viewer is mapped: a shown viewer is then taken down and
// shown again where it was, without taking the focus.
void BelongTo(QWidget* ownerWidget) {
    QWindow* owner = ownerWidget ? ownerWidget->windowHandle() : nullptr;
    const bool onTop = ownerWidget && (ownerWidget->windowFlags() & Qt::WindowStaysOnTopHint);
    if (bool(viewer->windowFlags() & Qt::WindowStaysOnTopHint) != onTop) {
        const bool shown = viewer->isVisible();
        const QRect place = viewer->geometry();
        viewer->setWindowFlag(Qt::WindowStaysOnTopHint, onTop); // hides a shown viewer
        if (shown) {
            viewer->setGeometry(place);
            viewer->setAttribute(Qt::WA_ShowWithoutActivating);
            viewer->show();
            viewer->setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
    }
    viewer->winId();
    if (viewer->windowHandle()->transientParent() != owner) viewer->windowHandle()->setTransientParent(owner);
}

} // namespace

namespace Help {

const Topic kTopics[8] = {
    {"sorv6vxq", "Contents"},
    {"sorv2bjj", "Introduction"},
    {"sorv8h7r", "Getting Started"},
    {"sorv7c32", "Working with Buttons"},
    {"sorv4351", "Creating your Autorun Application"},
    {"sorv4704", "Menu Enhancement Options"},
    {"sorv4jms", "Setting Up Custom Sounds"},
    {"about", "About Quorlin Studio"},
};

QString HelpFilePath() {
    return Utils::AppPath + QStringLiteral("Quorlin Studio Help.html");
}

void ShowHelpTopic(const QString& page, QWidget* from) {
    if (!viewer) {
        viewer = new HelpViewer(nullptr);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The viewer belongs to the window that asked for it as far as the
    // window system is concerned: the window manager keeps it above that
    // window, and a modal window does not block it.
    if (!from) from = QApplication::activeModalWidget();
    if (from) from->window()->winId();
    BelongTo(from ? from->window() : nullptr);
    viewer->ShowTopic(HelpFilePath(), page);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

HelpViewer* OpenViewer() {
    return viewer.data();
}

void AddHelpKey(QWidget& window, const QString& page) {
    auto* key = new QAction(&window);
    key->setObjectName(QStringLiteral("HelpKey"));
    key->setShortcut(QKeySequence(Qt::Key_F1));
    key->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(key, &QAction::triggered, &window, [&window, page] { ShowHelpTopic(page, &window); });
    window.addAction(key);
}

} // namespace Help

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quorlin Studio Help"));
    // Its size, within the screen's work area (at 120 dpi or on a small screen).
    QSize size(980, 680);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    auto* split = new QSplitter(this);
    lstTopics = new QListWidget(split);
    lstTopics->setObjectName(QStringLiteral("lstTopics"));
    for (const Help::Topic& t : Help::kTopics) {
        auto* item = new QListWidgetItem(QString::fromLatin1(t.Title), lstTopics);
        item->setData(Qt::UserRole, QString::fromLatin1(t.Page));
    }
    Browser = new HelpBrowser(split);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenLinks(false);
    split->addWidget(lstTopics);
    split->addWidget(Browser);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 730});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    // A topic chosen in the contents, by mouse or keys (arrows move, Enter
    // shows the topic under the mark again), is shown.
    const auto show = [this](QListWidgetItem* item) {
        if (item && !following_) ShowTopic(file_, item->data(Qt::UserRole).toString());
    };
    connect(lstTopics, &QListWidget::itemClicked, this, show);
    connect(lstTopics, &QListWidget::itemActivated, this, show);
    connect(lstTopics, &QListWidget::currentItemChanged, this, [show](QListWidgetItem* item) { show(item); });
    // The contents follow the page as it is scrolled.
    connect(Browser->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowPage(); });

    // Links inside the help: "#page" moves to a topic; outside addresses are
    // not followed from here.
    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isRelative() && url.path().isEmpty() && !url.fragment().isEmpty())
            ShowTopic(file_, url.fragment());
    });
}

void HelpViewer::ShowTopic(const QString& helpFile, const QString& page) {
    if (helpFile != file_ || Browser->document()->isEmpty()) {
        file_ = helpFile;
        // The help page with its pictures is a few megabytes at most.
        if (const std::optional<QByteArray> page = SafeFile::ReadWhole(helpFile, 64 * 1024 * 1024)) {
            Browser->setHtml(QString::fromUtf8(*page));
        } else {
            Browser->setHtml(QStringLiteral("<h2>Help is not available</h2><p>The help file \"") +
                             helpFile.toHtmlEscaped() +
                             QStringLiteral("\" could not be found or read. Reinstalling Quorlin Studio puts "
                                            "it back beside the program.</p>"));
        }
    }
    topic_ = page;
    following_ = true;
    Browser->scrollToAnchor(page);
    for (int i = 0; i < lstTopics->count(); ++i) {
        QListWidgetItem* item = lstTopics->item(i);
        if (item->data(Qt::UserRole).toString() == page) {
            lstTopics->setCurrentItem(item);
            break;
        }
    }
    following_ = false;
}

bool HelpViewer::event(QEvent* event) {
    // A modal window opened while the viewer is up (a save question, a
    // wizard) would block it: the viewer becomes that window's, so it can
    // still be read, scrolled and raised while the modal window is open.
    if (event->type() == QEvent::WindowBlocked)
        QMetaObject::invokeMethod(
            this,
            [] {
                QWidget* modal = QApplication::activeModalWidget();
                if (viewer && modal && viewer->isVisible()) BelongTo(modal->window());
            },
            Qt::QueuedConnection);
    return QWidget::event(event);
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // Esc closes the viewer, from the contents as from the page (neither
    // takes the key itself).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpViewer::FollowPage() {
    if (following_) return;
    // Where each topic's heading lies in the document.
    QTextDocument* doc = Browser->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const qreal top = Browser->verticalScrollBar()->value() + Browser->viewport()->height() / 3.0;
    int row = -1;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const qreal y = layout->blockBoundingRect(b).top();
        if (y > top) break;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames())
                for (int i = 0; i < lstTopics->count(); ++i)
                    if (lstTopics->item(i)->data(Qt::UserRole).toString() == name) row = i;
    }
    if (row < 0 || row == lstTopics->currentRow()) return;
    following_ = true;
    lstTopics->setCurrentRow(row);
    topic_ = lstTopics->item(row)->data(Qt::UserRole).toString();
    following_ = false;
}
