// The sound output: one PulseAudio playback stream, opened when prepared or at the first cue and
// kept open, corked while nothing plays, reopened at the next cue after the server went away.
#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

class CueStream {
public:
    using Pcm = std::shared_ptr<const std::vector<int16_t>>;

    CueStream() = default;
    ~CueStream();
    CueStream(const CueStream&) = delete;
    CueStream& operator=(const CueStream&) = delete;

    // Plays the cue's samples (16-bit mono at the cue rate), cutting off the cue playing. The
    // whole cue goes to the server at once, so it cannot run dry, when the program's event
    // loop next turns: of the cues one act asks for, only the last is sent. Returns at once;
    // while the connection is being made the cue waits for it, and is dropped if it would
    // start late. False when no output can be had at all.
    bool Play(Pcm pcm);
    // Connects to the server and opens the stream, corked, before any cue; returns at once.
    void Prepare();

private:
    // The loop the connection runs on, started at the first need. False when it cannot run.
    bool StartLoop();
    void Connect();
    void Disconnect();
    void OpenStream();
    void StartPending();
    void StartQueued();
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnIdle(struct pa_mainloop_api* api, pa_time_event* event,
                       const struct timeval* when, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    bool loopFailed_ = false;
    // The members below are used only under the loop's lock.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::unique_ptr<QObject> act_;  // the queued start dies with it
    bool startQueued_ = false;
    pa_time_event* idleTimer_ = nullptr;
    bool corked_ = true;
    Pcm pending_;
    std::chrono::steady_clock::time_point pendingSince_;
};
