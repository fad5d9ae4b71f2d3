/*
 * Decodes a video through a GStreamer pipeline and hands out its frames one at a time. The
 * constructor checks the file, builds and starts the pipeline and reads the first frame, which
 * next() then returns first. take() pulls a sample, maps it and points the LumaFrame into it. The
 * static callbacks run on GStreamer's threads and report through the atomics in State, while
 * errors, tags and the end arrive on the bus, which drainBus() empties on the caller's thread. The
 * rest of State has no lock, so calls of next() and seek() must not overlap.
 */
#include "VideoFrames.h"

#include "video/Log.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace vantrel::video {

namespace {

// The texts, marked for the translation (lupdate reads them here).
const data::Text::Source kNoFile =
    VANTREL_TRANSLATE_NOOP("vantrel::video::VideoFrames", "There is no file %1.");
const data::Text::Source kUnreadable =
    VANTREL_TRANSLATE_NOOP("vantrel::video::VideoFrames", "%1 cannot be read: %2.");
const data::Text::Source kEmpty =
    VANTREL_TRANSLATE_NOOP("vantrel::video::VideoFrames", "%1 is empty: it holds no video.");
const data::Text::Source kNotVideo = VANTREL_TRANSLATE_NOOP(
    "vantrel::video::VideoFrames", "%1 is not a video that Vantrel can read (%2).");
const data::Text::Source kNoPicture = VANTREL_TRANSLATE_NOOP(
    "vantrel::video::VideoFrames", "%1 holds no picture: it is not a video.");
const data::Text::Source kMissingCodec = VANTREL_TRANSLATE_NOOP(
    "vantrel::video::VideoFrames",
    "What this video needs is not installed (%1). Install the packages gstreamer1.0-libav and "
    "gstreamer1.0-plugins-good, then try again.");
const data::Text::Source kMissingElement = VANTREL_TRANSLATE_NOOP(
    "vantrel::video::VideoFrames",
    "Part of GStreamer is missing (%1). Install the package %2, then try again.");
const data::Text::Source kTooLarge = VANTREL_TRANSLATE_NOOP(
    "vantrel::video::VideoFrames",
    "The picture of %1 is %2 × %3 pixels: larger than Vantrel reads (%4 million pixels at most).");
const data::Text::Source kStalled = VANTREL_TRANSLATE_NOOP(
    "vantrel::video::VideoFrames", "The video decoder stopped responding on %1 (after %2 frames).");
const data::Text::Source kDamaged =
    VANTREL_TRANSLATE_NOOP("vantrel::video::VideoFrames", "%1 is damaged after frame %2: %3");

// Only the file name, without its directories, to keep the sentence short.
data::Text named(const std::filesystem::path& file) {
    return data::Text(file.filename().string());
}

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

template <typename T> struct Unref {
    void operator()(T* object) const {
        if (object != nullptr)
            gst_object_unref(object);
    }
};

// Maps GStreamer's orientation tag to degrees. The mirrored forms count like the plain ones, so
// "rotate-90" and "flip-rotate-90" both give 90; "rotate-0" and any other text give 0.
int rotationOf(const gchar* orientation) {
    const std::string text = orientation;
    for (int degrees : {90, 180, 270})
        if (text == "rotate-" + std::to_string(degrees) ||
            text == "flip-rotate-" + std::to_string(degrees))
            return degrees;
    return 0;
}

} // namespace

// Everything behind VideoFrames: the pipeline, the sample now mapped and what the callbacks
// reported. The signal handlers get a pointer to it, so it has to stay at one address, which the
// unique_ptr in VideoFrames provides.
struct VideoFrames::State {
    std::filesystem::path file;
    VideoLimits limits;
    FrameFormat format = FrameFormat::Luma;
    VideoProperties properties;
    // The pipeline and the bus are references held here. flip and sink are borrowed: the pipeline
    // owns them, so they are not released separately.
    GstElement* pipeline = nullptr;
    GstElement* flip = nullptr;
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;

    // Set from GStreamer's threads.
    std::atomic<bool> tooLarge{false};
    // The size that was refused, kept for the message in failOn().
    std::atomic<int> largeWidth{0}, largeHeight{0};
    std::atomic<bool> linkedVideo{false};
    std::atomic<bool> undecodedVideo{false};

    std::string missing; // description of a missing decoder, from the bus
    bool stalled = false;
    bool ended = false;
    // Once sought, only the end of the stretch from the last seek counts.
    bool sought = false;
    // The number of the last seek event. GStreamer copies it to the messages that result from that
    // event, which lets drainBus() tell one end of stream from another.
    guint32 seekSeqnum = GST_SEQNUM_INVALID;

    // The sample keeps alive the buffer that mapped looks into, and LumaFrame::luma points into
    // that mapping. isMapped is separate because mapping can fail with a sample already held.
    GstSample* sample = nullptr;
    GstVideoFrame mapped{};
    bool isMapped = false;
    std::optional<LumaFrame> pending; // the first frame, read by the constructor
    // Counts the frames read since the open; a seek does not reset it. Zero also means that no
    // frame was ever decoded, which is how take() and failOn() choose their message.
    std::int64_t nextIndex = 0;
    // Time of the last frame, or -1 when there is none to go on from: at the open and after a
    // seek.
    double lastMs = -1;

    ~State() {
        // The mapped frame goes back before the pipeline is shut down.
        release();
        if (pipeline != nullptr && !stalled) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        // A stuck decoder thread would hold the teardown forever: the pipeline is left.
        if (bus != nullptr)
            gst_object_unref(bus);
    }

    // Ends the life of the frame handed out last. The unmapping comes first, because the sample
    // holds the buffer that is mapped. Calling it again does nothing.
    void release() {
        if (isMapped)
            gst_video_frame_unmap(&mapped);
        isMapped = false;
        if (sample != nullptr)
            gst_sample_unref(sample);
        sample = nullptr;
    }

    [[noreturn]] void fail(data::Text text) { throw data::TextError(std::move(text)); }

    // Creates an element or throws, so callers need not test for null. The package is used only to
    // tell the user what to install.
    GstElement* make(const char* factory, const char* package) {
        GstElement* element = gst_element_factory_make(factory, nullptr);
        if (element == nullptr)
            fail(data::Text(kMissingElement,
                            {data::Text(std::string(factory)), data::Text(std::string(package))}));
        return element;
    }

    // decodebin asks this before it plugs a further element for a stream; FALSE stops it there.
    // Testing the size at this point refuses a huge picture before a decoder allocates frames for
    // it.
    static gboolean autoplugContinue(GstElement*, GstPad*, GstCaps* caps, gpointer self) {
        auto* state = static_cast<State*>(self);
        const GstStructure* s = gst_caps_get_structure(caps, 0);
        if (s == nullptr || !g_str_has_prefix(gst_structure_get_name(s), "video/"))
            return TRUE;
        int width = 0, height = 0;
        // The product is taken in 64 bits, as two large int sides could overflow. With the default
        // limit of 67,108,864 pixels, 8192 by 8192 still passes and 8200 by 8200, at 67,240,000,
        // does not. Caps that give no size yet pass as well.
        if (gst_structure_get_int(s, "width", &width) &&
            gst_structure_get_int(s, "height", &height) &&
            static_cast<std::int64_t>(width) * height > state->limits.maxPixels) {
            // The size is stored before the flag, so a thread that sees tooLarge set also reads
            // the right numbers.
            state->largeWidth = width;
            state->largeHeight = height;
            state->tooLarge = true;
            return FALSE; // exposed undecoded, refused in padAdded
        }
        return TRUE;
    }

    // The software decoders decode frames in parallel on every core the run may use.
    static void elementAdded(GstBin*, GstBin*, GstElement* element, gpointer) {
        GstElementFactory* factory = gst_element_get_factory(element);
        if (factory == nullptr ||
            !g_str_has_prefix(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "avdec_"))
            return;
        // Not every avdec_ element has these properties, and GObject warns when an unknown one is
        // set, so each is looked up first. A max-threads of 0 lets the decoder choose the number.
        GObjectClass* type = G_OBJECT_GET_CLASS(element);
        if (g_object_class_find_property(type, "max-threads") != nullptr)
            g_object_set(element, "max-threads", 0, nullptr);
        if (g_object_class_find_property(type, "thread-type") != nullptr)
            gst_util_set_object_arg(G_OBJECT(element), "thread-type", "frame+slice");
    }

    // decodebin calls this for each stream it exposes. The first raw video stream is linked to
    // videoflip and becomes the picture; every other one goes to a fakesink.
    static void padAdded(GstElement*, GstPad* pad, gpointer self) {
        auto* state = static_cast<State*>(self);
        GstCaps* caps = gst_pad_get_current_caps(pad);
        // A pad may have no fixed caps yet; those it could take still tell the kind of stream.
        if (caps == nullptr)
            caps = gst_pad_query_caps(pad, nullptr);
        const GstStructure* s = gst_caps_get_structure(caps, 0);
        const std::string name = s != nullptr ? gst_structure_get_name(s) : "";
        gst_caps_unref(caps);
        // The exchange comes last, so only a raw video pad within the limit can claim the single
        // place; a later one finds true and is discarded.
        if (name == "video/x-raw" && !state->tooLarge && !state->linkedVideo.exchange(true)) {
            GstPad* target = gst_element_get_static_pad(state->flip, "sink");
            gst_pad_link(pad, target);
            gst_object_unref(target);
            return;
        }
        // Reached by video that stayed compressed, but also by a second raw stream. take()
        // therefore looks at this flag only when no frame came at all.
        if (name.starts_with("video/"))
            state->undecodedVideo = true;
        // Sound and further streams run into a sink of their own, so that they never stop the
        // picture.
        GstElement* bin = GST_ELEMENT(gst_element_get_parent(state->flip));
        GstElement* discard = gst_element_factory_make("fakesink", nullptr);
        if (discard != nullptr && bin != nullptr) {
            // Without sync the sink does not wait for the clock, and without async the pipeline
            // does not wait for it to receive data before changing state.
            g_object_set(discard, "sync", FALSE, "async", FALSE, nullptr);
            gst_bin_add(GST_BIN(bin), discard);
            // The pipeline is already running, and an element added to it stays in its initial
            // state until it is told to follow.
            gst_element_sync_state_with_parent(discard);
            GstPad* target = gst_element_get_static_pad(discard, "sink");
            gst_pad_link(pad, target);
            gst_object_unref(target);
        }
        if (bin != nullptr)
            gst_object_unref(bin);
    }

    // Handles what the bus holds; throws on an error.
    void drainBus() {
        while (GstMessage* message = gst_bus_pop(bus)) {
            // Releases the message on every way out, including when failOn() throws from inside
            // the switch.
            std::unique_ptr<GstMessage, decltype(&gst_message_unref)> hold(message,
                                                                           gst_message_unref);
            switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_ELEMENT:
                if (gst_is_missing_plugin_message(message)) {
                    gchar* description = gst_missing_plugin_message_get_description(message);
                    // The first description is kept, since a file can lack several plugins and the
                    // message names one.
                    if (description != nullptr && missing.empty())
                        missing = description;
                    logDebug(kLog, "video ", file, ": GStreamer misses a plugin for ",
                             description != nullptr ? description : "?");
                    g_free(description);
                }
                break;
            case GST_MESSAGE_TAG: {
                GstTagList* tags = nullptr;
                gst_message_parse_tag(message, &tags);
                gchar* orientation = nullptr;
                if (gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation)) {
                    properties.rotation = rotationOf(orientation);
                    g_free(orientation);
                }
                gst_tag_list_unref(tags);
                break;
            }
            case GST_MESSAGE_ERROR: {
                GError* error = nullptr;
                gchar* details = nullptr;
                gst_message_parse_error(message, &error, &details);
                // Copied because the GError is freed before failOn() throws; nothing after that
                // call would run.
                const std::string what = error != nullptr ? error->message : "";
                // The analyst reads the message; the element and GStreamer's details are for
                // support.
                const gchar* element = GST_MESSAGE_SRC_NAME(message);
                logDebug(kLog, "video ", file, ": GStreamer error from ",
                         element != nullptr ? element : "?", " after ", nextIndex,
                         " frames: ", what, " (", details != nullptr ? details : "", ")");
                g_free(details);
                g_clear_error(&error);
                failOn(what);
            }
            case GST_MESSAGE_EOS:
                // Before any seek, any end of stream counts. Afterwards only one with the number
                // of the last seek does, so a leftover end cannot cut the new stretch short.
                if (!sought || gst_message_get_seqnum(message) == seekSeqnum)
                    ended = true;
                break;
            default:
                break;
            }
        }
    }

    // Picks the sentence for a failure, the most telling cause first: a refused size, then a
    // missing decoder if no frame was read, then damage if some were, and otherwise not a video.
    // With 120 frames read, nextIndex is 120 and the message says "after frame 119", the index of
    // the last one. The pixel limit is cut to whole millions, so the default reads 67.
    [[noreturn]] void failOn(const std::string& what) {
        if (tooLarge)
            fail(data::Text(kTooLarge, {named(file), data::Text(std::to_string(largeWidth.load())),
                                        data::Text(std::to_string(largeHeight.load())),
                                        data::Text(std::to_string(limits.maxPixels / 1000000))}));
        if (!missing.empty() && nextIndex == 0)
            fail(data::Text(kMissingCodec, {data::Text(missing)}));
        if (nextIndex > 0)
            fail(data::Text(kDamaged, {named(file), data::Text(std::to_string(nextIndex - 1)),
                                       data::Text(what)}));
        fail(data::Text(kNotVideo, {named(file), data::Text(what)}));
    }

    // The next sample, nothing at the end; waits at most the stall limit.
    GstSample* pull() {
        // Waiting in slices of 50 ms lets the loop look at the cancel flag, the bus and the size
        // refusal between them, instead of sleeping through the whole stall limit.
        const GstClockTime slice = 50 * GST_MSECOND;
        // Set anew for each call, so it limits the wait for one frame and not the time for the
        // video.
        const auto limit = std::chrono::steady_clock::now() + limits.stall;
        for (;;) {
            if (limits.cancel != nullptr && limits.cancel->load())
                return nullptr;
            // Comes before the pull so that an error on the bus is thrown, rather than appearing
            // as a wait without frames.
            drainBus();
            if (tooLarge)
                failOn({});
            if (GstSample* got = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), slice))
                return got;
            if (gst_app_sink_is_eos(GST_APP_SINK(sink)) || ended) {
                // A last look, so that an error posted together with the end is thrown and not
                // taken for a normal end.
                drainBus();
                return nullptr;
            }
            if (std::chrono::steady_clock::now() > limit) {
                logDebug(kLog, "video ", file, ": the decoder gave no frame for ",
                         limits.stall.count(), " ms after frame ", nextIndex,
                         "; the pipeline is left to itself");
                // Set before the throw, because the destructor reads it to decide whether to shut
                // the pipeline down.
                stalled = true;
                fail(data::Text(kStalled, {named(file), data::Text(std::to_string(nextIndex))}));
            }
        }
    }

    // Reads one frame into frame and returns true, or returns false at the end. If the end comes
    // before any frame was read, it throws instead, so the constructor can count on a sample after
    // this call.
    bool take(LumaFrame& frame) {
        release();
        sample = pull();
        if (sample == nullptr) {
            if (nextIndex == 0) {
                if (tooLarge)
                    failOn({});
                // decodebin can end without an error when it has no decoder, so what the callbacks
                // and the bus noted decides between a missing codec and a file without a picture.
                if (!missing.empty() || undecodedVideo)
                    fail(data::Text(
                        kMissingCodec,
                        {data::Text(missing.empty() ? std::string("video decoder") : missing)}));
                fail(data::Text(kNoPicture, {named(file)}));
            }
            return false;
        }
        GstVideoInfo info;
        if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
            !gst_video_frame_map(&mapped, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
            failOn("unreadable frame");
        isMapped = true;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        double ms = lastMs;
        if (GST_BUFFER_PTS_IS_VALID(buffer)) {
            guint64 at = GST_BUFFER_PTS(buffer);
            // A buffer's timestamp is relative to its segment; stream time is the position in the
            // video, which stays right after a seek. If it cannot be converted, the raw timestamp
            // is used. 40,000,000 ns becomes 40 ms.
            if (const GstSegment* segment = gst_sample_get_segment(sample)) {
                const guint64 stream = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, at);
                if (stream != GST_CLOCK_TIME_NONE)
                    at = stream;
            }
            ms = static_cast<double>(at) / GST_MSECOND;
        } else if (lastMs >= 0 && properties.framesPerSecond > 0) {
            // Without a timestamp, the frame is put one nominal frame after the last: at 25 frames
            // a second, 40 ms is followed by 80 ms.
            ms = lastMs + 1000.0 / properties.framesPerSecond;
        } else {
            // With no rate or no earlier frame, the last time is repeated, or 0 is used at the
            // start.
            ms = std::max(0.0, lastMs);
        }
        lastMs = ms;
        frame.index = nextIndex++;
        frame.ms = ms;
        frame.width = GST_VIDEO_FRAME_WIDTH(&mapped);
        frame.height = GST_VIDEO_FRAME_HEIGHT(&mapped);
        // Taken from the mapping because rows can be padded: the stride may be larger than the
        // width in bytes.
        frame.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0);
        frame.luma = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0));
        return true;
    }
};

// The file is checked before GStreamer is involved, so that a missing, empty or unreadable one
// gets its own sentence instead of a decoder error.
VideoFrames::VideoFrames(const std::filesystem::path& file, VideoLimits limits, FrameFormat format)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.file = file;
    s.limits = limits;
    s.format = format;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        s.fail(data::Text(kNoFile, {data::Text(file.string())}));
    if (!std::filesystem::is_regular_file(status))
        s.fail(
            data::Text(kUnreadable,
                       {data::Text(file.string()),
                        data::Text(std::make_error_code(std::errc::invalid_argument).message())}));
    // file_size() returns a value other than 0 on failure; only a size that was really read as 0
    // counts as empty.
    if (std::filesystem::file_size(file, error) == 0 && !error)
        s.fail(data::Text(kEmpty, {named(file)}));
    // Opening the file is the direct way to learn whether this user may read it, and errno then
    // gives the reason.
    if (FILE* probe = std::fopen(file.c_str(), "rb"))
        std::fclose(probe);
    else
        s.fail(data::Text(kUnreadable,
                          {data::Text(file.string()),
                           data::Text(std::error_code(errno, std::generic_category()).message())}));

    initialiseOnce();
    s.pipeline = gst_pipeline_new(nullptr);
    GstElement* source = s.make("filesrc", "gstreamer1.0-plugins-base");
    GstElement* decode = s.make("decodebin", "gstreamer1.0-plugins-base");
    s.flip = s.make("videoflip", "gstreamer1.0-plugins-good");
    GstElement* convert = s.make("videoconvert", "gstreamer1.0-plugins-base");
    s.sink = s.make("appsink", "gstreamer1.0-plugins-base");
    g_object_set(source, "location", file.c_str(), nullptr);
    // Turned as the file's orientation tag says.
    gst_util_set_object_arg(G_OBJECT(s.flip), "video-direction", "auto");
    // Formats whose first plane is the 8-bit luma pass as they are; others are converted to GRAY8.
    GstCaps* caps = gst_caps_from_string(
        format == FrameFormat::Bgrx
            ? "video/x-raw, format=(string)BGRx"
            : "video/x-raw, format=(string){ I420, YV12, NV12, NV21, Y42B, Y444, Y41B, GRAY8 }");
    // Without sync, frames come as fast as they are decoded. At most three wait in the sink, and
    // as none is dropped, a full queue holds the decoder back; this bounds the memory for a video
    // of any length.
    g_object_set(s.sink, "caps", caps, "sync", FALSE, "max-buffers", 3, "drop", FALSE,
                 "enable-last-sample", FALSE, "emit-signals", FALSE, nullptr);
    // The sink has taken its own reference to the caps.
    gst_caps_unref(caps);
    // Colours are converted on every core the run may use: a 1080p frame on one costs a step.
    if (format == FrameFormat::Bgrx &&
        g_object_class_find_property(G_OBJECT_GET_CLASS(convert), "n-threads") != nullptr)
        g_object_set(convert, "n-threads", 0u, nullptr);
    // The pipeline takes ownership of the elements here. decodebin has no output pads until it
    // knows the streams, so the link from it to videoflip is made later, in padAdded().
    gst_bin_add_many(GST_BIN(s.pipeline), source, decode, s.flip, convert, s.sink, nullptr);
    if (!gst_element_link(source, decode) ||
        !gst_element_link_many(s.flip, convert, s.sink, nullptr))
        s.failOn("the decoder could not be set up");
    // The handlers are connected before the pipeline starts, since decodebin plugs its elements
    // and exposes its pads while starting.
    g_signal_connect(decode, "autoplug-continue", G_CALLBACK(State::autoplugContinue), &s);
    g_signal_connect(decode, "pad-added", G_CALLBACK(State::padAdded), &s);
    g_signal_connect(s.pipeline, "deep-element-added", G_CALLBACK(State::elementAdded), &s);
    s.bus = gst_element_get_bus(s.pipeline);
    if (gst_element_set_state(s.pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The bus usually has the real reason and throws it; the general text after it is used
        // only if there was none.
        s.drainBus();
        s.failOn("the decoder did not start");
    }

    LumaFrame first;
    // Throws when there is no frame, so the sample read below is there. The size, rate and
    // duration are known only once decoding has begun.
    s.take(first);
    s.pending = first;
    GstVideoInfo info;
    gst_video_info_from_caps(&info, gst_sample_get_caps(s.sample));
    s.properties.width = first.width;
    s.properties.height = first.height;
    // The rate is a fraction: 30000/1001 gives about 29.97. A variable rate is given as 0/1 and
    // leaves framesPerSecond at 0.
    if (GST_VIDEO_INFO_FPS_N(&info) > 0 && GST_VIDEO_INFO_FPS_D(&info) > 0)
        s.properties.framesPerSecond =
            static_cast<double>(GST_VIDEO_INFO_FPS_N(&info)) / GST_VIDEO_INFO_FPS_D(&info);
    gint64 duration = 0;
    if (gst_element_query_duration(s.pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
        s.properties.durationMs = static_cast<double>(duration) / GST_MSECOND;
    // 10,010 ms at 30000/1001 frames a second gives 300. If the duration or the rate is unknown,
    // the result is 0.
    s.properties.frameCount =
        std::llround(s.properties.durationMs / 1000.0 * s.properties.framesPerSecond);
    // Takes in the tags posted while the first frame was decoded, so that an orientation among
    // them is in properties() when the constructor returns.
    s.drainBus();
}

VideoFrames::~VideoFrames() = default;

const VideoProperties& VideoFrames::properties() const noexcept {
    return m_state->properties;
}

bool VideoFrames::next(LumaFrame& frame) {
    // Comes before the test for the end: in a very short video, ended can already be set while the
    // first frame is still to be given out.
    if (m_state->pending) {
        frame = *m_state->pending;
        m_state->pending.reset();
        return true;
    }
    // take() leaves no sample behind when it finds the end, so further calls return false without
    // waiting on the sink. While a frame is still held, the sink is asked again even if ended is
    // set.
    if (m_state->ended && m_state->sample == nullptr)
        return false;
    return m_state->take(frame);
}

void VideoFrames::seek(double ms) {
    State& s = *m_state;
    // An error from before the seek is thrown here, rather than being blamed on the new position.
    s.drainBus();
    s.release();
    // Seeking before the first next() must not give the opening frame out as if it came from the
    // new place.
    s.pending.reset();
    // Negative times go to the start; 40.5 ms becomes 40,500,000 ns.
    const auto at = static_cast<gint64>(std::llround(std::max(0.0, ms) * GST_MSECOND));
    GstEvent* event =
        gst_event_new_seek(1.0, GST_FORMAT_TIME,
                           static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT |
                                                     GST_SEEK_FLAG_SNAP_BEFORE),
                           GST_SEEK_TYPE_SET, at, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    // An end reached before the seek is on the bus still: it is not this stretch's.
    s.seekSeqnum = gst_event_get_seqnum(event);
    s.sought = true;
    s.ended = false;
    // A frame without a timestamp must not be timed from one before the seek.
    s.lastMs = -1;
    if (!gst_element_send_event(s.pipeline, event)) {
        s.drainBus();
        s.failOn("the decoder could not go to " + std::to_string(std::llround(ms)) + " ms");
    }
}

} // namespace vantrel::video
