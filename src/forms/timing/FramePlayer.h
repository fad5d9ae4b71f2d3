#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>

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

class FrameSource;

// A video played and stepped frame by frame. Paused, the pictures come from a
// decoder of our own on a thread of its own: a step forward takes the next
// frame it decoded, a step back or a return takes a frame kept from the last
// ones decoded around the frame shown (scaled to the view, a bounded number),
// and only a jump seeks. Each decoded frame is placed by its own time: frame n
// is the picture on show at the middle of the n-th frame's interval at the
// nominal rate (a video of variable rate is stepped at its average rate).
// Playing, Qt Multimedia plays the video and its sound, and the frame index
// follows its position; a pause shows the frame taken exactly.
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

    // The picture last shown, upright; while paused it may be scaled down to
    // the bound (its pixels then stand for pictureSize()'s).
    QImage picture() const;
    // The upright picture's size in the video's own pixels.
    QSize pictureSize() const { return m_size; }
    // Where the pictures are shown, in device pixels: larger frames are kept
    // scaled down to it, never below a still's size.
    void setPictureBound(QSize bound);
    // The memory the pictures kept around the frame shown may take (never
    // fewer than eight are kept).
    void setKeptBytes(std::size_t bytes);

signals:
    void opened();
    void failed(const QString& message);
    // The frame the marks would take now changed.
    void frameChanged(std::int64_t frame);
    void pictureChanged();
    void playingChanged(bool playing);

private:
    void onOpened(double fps, double durationMs, QSize size);
    void onPicture(std::int64_t frame, const QImage& picture);
    void fail(const QString& message);
    void request();
    void ensureMedia();
    void startMedia();
    void onMediaStatus();
    void stopPlaying();

    std::unique_ptr<FrameSource> m_source;
    // Which open the pictures and reports of the decoder belong to.
    std::uint64_t m_generation = 0;
    QVideoSink* m_sink = nullptr;
    QMediaPlayer* m_media = nullptr;
    QAudioOutput* m_audio = nullptr;
    bool m_mediaReady = false;
    double m_rate = 1;
    QTimer m_openTimeout;
    QString m_file;
    double m_fps = 0;
    double m_durationMs = 0;
    std::int64_t m_frameCount = 0;
    std::int64_t m_frame = 0;
    QSize m_size;
    QSize m_bound;
    std::size_t m_keptBytes;
    bool m_playing = false;
    bool m_loading = false;
    QImage m_picture;
};

} // namespace vantrel::forms::timing
