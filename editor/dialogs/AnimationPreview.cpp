// The animation preview (AnimationPreview); the main window's commands that
// start it are in window/AnimationCommands.cpp.
#include "editor/dialogs/AnimationPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

AnimationPreview::AnimationPreview(QWidget* window) : QObject(window), window_(window) {
    timer_.setInterval(ButtonAnimation::kFrameMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AnimationPreview::Play);
}

AnimationPreview::~AnimationPreview() {
    if (Running()) qApp->removeEventFilter(this);
}

void AnimationPreview::Start(ButtonAnimation::Scene scene, PictureOf pictures) {
    Stop();
    mode_ = scene.Mode;
    pictures_ = std::move(pictures);
    previous_ = nullptr;
    generator_ = std::make_unique<ButtonAnimation::Generator>(std::move(scene));
    // Watched from the next turn of the event loop: the input that started
    // the preview may still be on its way through the widgets (a key press
    // in a drop-down list passes several of them), and must not stop it.
    const int run = ++runs_;
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            if (Running() && run == runs_) qApp->installEventFilter(this);
        },
        Qt::QueuedConnection);
    Play();
    if (Running()) timer_.start();
}

void AnimationPreview::Stop() {
    if (Running()) End();
}

void AnimationPreview::Play() {
    // In the spill modes each button slides out from under its neighbour top
    // down, and over it bottom up, as in the player.
    const bool spills = mode_ == 6 || mode_ == 7 || mode_ == 13 || mode_ == 14;
    ButtonAnimation::Step step;
    while (generator_ && generator_->Next(step)) {
        QWidget* img = pictures_ ? pictures_(step.Button) : nullptr;
        if (!img) continue; // a slot that has gone meanwhile
        if (step.Kind != ButtonAnimation::StepKind::Start && img != previous_) {
            if (spills && previous_) {
                if (mode_ < 8)
                    img->stackUnder(previous_);
                else
                    previous_->stackUnder(img);
            }
            previous_ = img;
        }
        img->move(step.Pos);
        if (step.Kind == ButtonAnimation::StepKind::Start) img->show();
        if (step.Kind == ButtonAnimation::StepKind::Frame) return; // the rest on the next tick
    }
    End();
}

void AnimationPreview::End() {
    timer_.stop();
    qApp->removeEventFilter(this);
    generator_.reset();
    pictures_ = nullptr;
    emit finished();
}

bool AnimationPreview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: Stop(); break;
    case QEvent::Close:
        if (watched == window_) Stop();
        break;
    default: break;
    }
    return false;
}
