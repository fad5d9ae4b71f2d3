#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

namespace vantrel::forms::timing {

// Qt Multimedia's GStreamer backend, unless the analyst chose another: it shows
// phone video upright and steps every container the others do. Before the
// QGuiApplication is made.
void chooseMediaBackend();

// The picture of a decoded frame. Planar 4:2:0 frames are converted here on
// the CPU: QVideoFrame::toImage renders through OpenGL, which on a software
// renderer costs more than the conversion.
QImage pictureOf(const QVideoFrame& frame);

// A video played and stepped frame by frame. Qt Multimedia has no frame step
// and the frames' own timestamps are shifted after a seek, so the frame index is
// kept here and every step seeks to the middle of its frame; while playing it
// follows the player's position. Frames are taken at the nominal frame rate
// from the start (a video of variable rate is stepped at its average rate).
class FramePlayer : public QObject {
    Q_OBJECT
public:
    explicit FramePlayer(QObject* parent = nullptr);
    ~FramePlayer() override;

    // Opens a file; opened() or failed() follows (failed() at once for a file
    // that is missing or empty).
    void open(const QString& file);
    void close();
    bool isOpen() const { return m_frameCount > 0; }
    QString file() const { return m_file; }

    double framesPerSecond() const { return m_fps; }
    std::int64_t frameCount() const { return m_frameCount; }
    double durationMs() const { return m_durationMs; }
    // The start of a frame, in milliseconds from the start of the video.
    double msOfFrame(std::int64_t frame) const;
    std::int64_t frameAtMs(double ms) const;

    std::int64_t frame() const { return m_frame; }
    // Shows a frame (clamped to the video), pausing first.
    void showFrame(std::int64_t frame);
    bool playing() const { return m_playing; }
    void play();
    void pause();
    void setSpeed(double rate);

    // The picture last shown, upright.
    QImage picture() const;

    // The player itself, for tests of its state.
    QMediaPlayer* player() const { return m_player; }

signals:
    void opened();
    void failed(const QString& message);
    // The frame the marks would take now changed.
    void frameChanged(std::int64_t frame);
    void pictureChanged();
    void playingChanged(bool playing);

private:
    void onStatus();
    void onError();
    void fail(const QString& message);
    void seekToFrame();

    QVideoSink* m_sink;
    QMediaPlayer* m_player;
    QAudioOutput* m_audio = nullptr;
    QTimer m_openTimeout;
    QString m_file;
    double m_fps = 0;
    double m_durationMs = 0;
    std::int64_t m_frameCount = 0;
    std::int64_t m_frame = 0;
    bool m_playing = false;
    bool m_loading = false;
    QImage m_picture;
};

} // namespace vantrel::forms::timing
