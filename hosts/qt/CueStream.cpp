// The sound output: one PulseAudio playback stream, opened when prepared or at the first cue and
// kept open, corked while nothing plays, reopened at the next cue after the server went away.
#include "hosts/qt/CueStream.h"

#include <pulse/pulseaudio.h>

#include <QCoreApplication>
#include <QObject>

#include "hosts/qt/CuePcm.h"

namespace {

// The server's buffer target: what a new cue waits behind at most.
constexpr pa_usec_t kLatency = 20 * PA_USEC_PER_MSEC;
// The stream is corked this long after the last cue's end, so that the tail is surely out.
constexpr pa_usec_t kCorkDelay = 250 * PA_USEC_PER_MSEC;
// A cue still waiting for the connection after this long would be heard out of time: it is
// dropped.
constexpr std::chrono::milliseconds kLateLimit{200};

constexpr pa_sample_spec kSpec{PA_SAMPLE_S16LE, uint32_t(kCueRate), 1};

void Release(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

CueStream::~CueStream() {
    act_.reset();
    if (loop_ == nullptr) return;
    pa_threaded_mainloop_lock(loop_);
    pending_.reset();
    Disconnect();
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool CueStream::StartLoop() {
    if (loopFailed_) return false;
    if (loop_ == nullptr) {
        loop_ = pa_threaded_mainloop_new();
        if (loop_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) {
            if (loop_ != nullptr) pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
            loopFailed_ = true;
            return false;
        }
    }
    return true;
}

void CueStream::Prepare() {
    if (!StartLoop()) return;
    pa_threaded_mainloop_lock(loop_);
    if (context_ == nullptr) Connect();
    pa_threaded_mainloop_unlock(loop_);
}

bool CueStream::Play(Pcm pcm) {
    if (!StartLoop()) return false;
    pa_threaded_mainloop_lock(loop_);
    pending_ = std::move(pcm);
    pendingSince_ = std::chrono::steady_clock::now();
    const pa_context_state_t context =
        context_ != nullptr ? pa_context_get_state(context_) : PA_CONTEXT_FAILED;
    const pa_stream_state_t stream =
        stream_ != nullptr ? pa_stream_get_state(stream_) : PA_STREAM_FAILED;
    if (context == PA_CONTEXT_READY && stream == PA_STREAM_READY) {
        // Sent once the act is over, so that a later cue of the same act replaces this
        // one before the server has heard of it.
        if (QCoreApplication::instance() == nullptr) {
            StartPending();
        } else if (!startQueued_) {
            if (!act_) act_ = std::make_unique<QObject>();
            startQueued_ = true;
            QMetaObject::invokeMethod(
                act_.get(), [this] { StartQueued(); }, Qt::QueuedConnection);
        }
    } else if (!PA_CONTEXT_IS_GOOD(context) ||
               (context == PA_CONTEXT_READY && !PA_STREAM_IS_GOOD(stream))) {
        // The first cue, or the server went away since: connect anew. The cue waits for
        // the stream; a server still missing costs one failed connection attempt.
        Disconnect();
        Connect();
    }
    pa_threaded_mainloop_unlock(loop_);
    return true;
}

void CueStream::Connect() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Pipsquare");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "pipsquare");
    context_ =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), nullptr, properties);
    pa_proplist_free(properties);
    if (context_ == nullptr) return;
    pa_context_set_state_callback(context_, OnContextState, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) Disconnect();
}

void CueStream::StartQueued() {
    pa_threaded_mainloop_lock(loop_);
    startQueued_ = false;
    if (stream_ != nullptr && pa_stream_get_state(stream_) == PA_STREAM_READY) StartPending();
    pa_threaded_mainloop_unlock(loop_);
}

void CueStream::Disconnect() {
    if (idleTimer_ != nullptr) {
        pa_threaded_mainloop_get_api(loop_)->time_free(idleTimer_);
        idleTimer_ = nullptr;
    }
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    corked_ = true;
}

void CueStream::OpenStream() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "game");
    stream_ = pa_stream_new_with_proplist(context_, "Cues", &kSpec, nullptr, properties);
    pa_proplist_free(properties);
    if (stream_ == nullptr) return;
    pa_stream_set_state_callback(stream_, OnStreamState, this);
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(kLatency, &kSpec));
    // A cue starts as soon as it is written, however short.
    buffer.prebuf = uint32_t(pa_frame_size(&kSpec));
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    corked_ = true;
}

void CueStream::StartPending() {
    if (!pending_) return;
    const Pcm pcm = std::move(pending_);
    pending_.reset();
    if (std::chrono::steady_clock::now() - pendingSince_ > kLateLimit) return;

    // The flush drops what is left of the cue playing, and the server rewinds what it has
    // already mixed of it: the new cue follows at the next buffer.
    Release(pa_stream_flush(stream_, nullptr, nullptr));
    pa_stream_write(stream_, pcm->data(), pcm->size() * sizeof(int16_t), nullptr, 0,
                    PA_SEEK_RELATIVE);
    if (corked_) {
        Release(pa_stream_cork(stream_, 0, nullptr, nullptr));
        corked_ = false;
    }
    const pa_usec_t until =
        pa_rtclock_now() + pa_bytes_to_usec(pcm->size() * sizeof(int16_t), &kSpec) + kCorkDelay;
    if (idleTimer_ != nullptr) {
        pa_context_rttime_restart(context_, idleTimer_, until);
    } else {
        idleTimer_ = pa_context_rttime_new(context_, until, OnIdle, this);
    }
}

void CueStream::OnContextState(pa_context* context, void* self) {
    auto* output = static_cast<CueStream*>(self);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            output->OpenStream();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            output->pending_.reset();
            break;
        default:
            break;
    }
}

void CueStream::OnStreamState(pa_stream* stream, void* self) {
    auto* output = static_cast<CueStream*>(self);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            output->StartPending();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            output->pending_.reset();
            break;
        default:
            break;
    }
}

// Nothing has played for a while: cork the stream, so that neither this program nor the
// server does any work for it until the next cue.
void CueStream::OnIdle(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* output = static_cast<CueStream*>(self);
    if (output->corked_ || output->stream_ == nullptr ||
        pa_stream_get_state(output->stream_) != PA_STREAM_READY)
        return;
    Release(pa_stream_cork(output->stream_, 1, nullptr, nullptr));
    output->corked_ = true;
}
