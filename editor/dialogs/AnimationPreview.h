// The editor's preview of a menu's button entrance animation. It plays the
// steps of the shared frame generator (menudoc/ButtonAnimation.h), the same
// steps the player plays, on the design surface's button pictures: the steps
// up to the first frame at once, then one frame every 8 ms from a timer, so
// the editor's own event loop keeps running and nothing re-enters a handler.
// While it runs, any mouse press, key press, wheel turn or drop anywhere in
// the application that comes after the one that started it, and the closing
// of the watched window, stop it before they are handled: an edit never meets buttons in mid-flight. Whoever
// started it learns of the end (finished) and puts the buttons at their
// places.
#pragma once

#include "menudoc/ButtonAnimation.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

class AnimationPreview : public QObject {
    Q_OBJECT
public:
    // The picture control of button n (1-based), or nullptr when there is none.
    using PictureOf = std::function<QWidget*(int)>;

    // window: the window whose closing stops the preview (also the parent).
    explicit AnimationPreview(QWidget* window);
    ~AnimationPreview() override;

    // Plays scene on the pictures; a running preview is stopped first. A scene
    // without frames (mode 0, no buttons, a mode outside 0..14) ends before
    // Start returns. finished is emitted once per Start, at the end or at Stop.
    void Start(ButtonAnimation::Scene scene, PictureOf pictures);
    // Ends a running preview where it is; nothing when none runs.
    void Stop();
    bool Running() const { return generator_ != nullptr; }

signals:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Play(); // applies steps up to and including the next frame
    void End();

    QWidget* window_;
    QTimer timer_;
    std::unique_ptr<ButtonAnimation::Generator> generator_;
    PictureOf pictures_;
    int mode_ = 0;
    QPointer<QWidget> previous_; // the picture that began its motion last
    int runs_ = 0;               // previews started, so a late watch is not installed for an ended one
};
