// The editor's help viewer: one window that shows the help file "Quorlin
// Studio Help.html" beside the program (one self-contained file, its pictures
// inside it as data: addresses), with the topics listed at the side and the
// chosen topic scrolled into view. It needs no browser and works offline. A
// missing or unreadable help file is said in the window itself.
#pragma once

#include <QString>
#include <QWidget>

class QListWidget;
class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Loads the help file (when it is not the one shown) and shows the topic
    // whose anchor is `page` (e.g. "sorv8h7r").
    void ShowTopic(const QString& helpFile, const QString& page);
    // The topic in view (its anchor) and the file shown.
    QString CurrentTopic() const { return topic_; }
    QString CurrentFile() const { return file_; }

    QListWidget* lstTopics = nullptr;
    QTextBrowser* Browser = nullptr;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Marks in the contents the topic whose heading is at the top of the page.
    void FollowPage();

    QString file_;
    QString topic_;
    bool following_ = false; // the list is being moved to follow the page
};

namespace Help {

// The help topics: anchor and title, in the order of the contents.
struct Topic {
    const char* Page;
    const char* Title;
};
extern const Topic kTopics[8];

// The help file beside the running program.
QString HelpFilePath();
// Opens (or brings up) the one help viewer at the topic `page`, owned by the
// desktop rather than by a window, so it outlives the window that asked. It
// stands above the window that asked (`from`, else the modal window in use):
// help asked for in a modal window can be read while that window stays open.
void ShowHelpTopic(const QString& page, QWidget* from = nullptr);
// The viewer while it is open (tests); null when none is.
HelpViewer* OpenViewer();
// Gives `window` the F1 key: it opens the help at the topic `page`, above
// `window`. Every window of the editor that has no Help menu of its own gets
// its key here.
void AddHelpKey(QWidget& window, const QString& page);

} // namespace Help
