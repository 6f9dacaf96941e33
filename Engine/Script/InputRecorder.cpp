/*
 * Writes a run's input to a file as it happens. Fed input, clicks and held changes queue in
 * pending_; inputFrameStarting() adds screen and gamepad changes, writes the queue out as one
 * frame and empties it, and render() adds a state check every kCheckEvery frames. All of it goes
 * to a .part file, which finish() renames to the final name only if the writing succeeded.
 */
#include "Engine/Script/InputRecorder.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"

#include <cstdio>
#include <system_error>

namespace engine {

std::vector<std::string> recordingState(Runtime& runtime, const RecordingStateProvider& provider) {
    std::vector<std::string> words;
    words.push_back("t=" + recording_text::number(runtime.time().realtimeSinceStartup));
    // A copy of the generator: its next draw tells its state apart without moving it on.
    std::mt19937_64 next = Random::generator();
    // Four characters of prefix, 16 hex digits and the terminator make 21, which fits.
    char rng[24];
    std::snprintf(rng, sizeof rng, "rng=%016llx", static_cast<unsigned long long>(next()));
    words.emplace_back(rng);
    if (provider) {
        provider(runtime, words);
    }
    // Escaped last, so the provider's words are covered too.
    for (std::string& w : words) {
        w = recording_text::escape(w);
    }
    return words;
}

InputRecorder* InputRecorder::install(Runtime& runtime, const std::filesystem::path& file,
                                      const RecordingHeader& header, RecordingStateProvider provider,
                                      std::string& error) {
    std::filesystem::path part = file;
    // Appended to the whole name, so run.txt becomes run.txt.part in the same directory, and
    // finish() needs no move across directories.
    part += ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "the recording " + file.string() + " can't be written (" + part.string() + " doesn't open)";
        return nullptr;
    }
    std::string text;
    recording_text::appendHeader(text, header);
    out << text;
    // Tested before the system is added, so an error seen here leaves the runtime untouched.
    if (!out) {
        error = "the recording " + file.string() + " can't be written";
        return nullptr;
    }
    InputRecorder& recorder = runtime.addSystem<InputRecorder>(file, std::move(out), std::move(provider));
    // With the header's size as the starting point, the first frame records a screen event only if
    // the size differs.
    recorder.screen_ = header.screen;
    runtime.system<InputState>().setObserver(&recorder);
    Log::info("Recording the run to " + file.string());
    return &recorder;
}

InputRecorder::InputRecorder(std::filesystem::path file, std::ofstream out, RecordingStateProvider provider)
    : file_(std::move(file)), out_(std::move(out)), provider_(std::move(provider)) {
    // Built from file_, since the parameter has already been moved from.
    partFile_ = file_;
    partFile_ += ".part";
    pending_.reserve(64);
    line_.reserve(256);
}

void InputRecorder::inputFed(const InputFeed& feed) {
    if (!finished_) {
        pending_.push_back(RecordedEvent::ofInput(feed));
    }
}

void InputRecorder::clicked(Runtime& runtime, SceneObject& object) {
    if (finished_) {
        return;
    }
    std::string path = object.path();
    if (runtime.findByPath(path) != &object) {
        Log::warning("Recording: the clicked object '" + path +
                     "' shares its path with another; its replay may click the other one");
    }
    pending_.push_back(RecordedEvent::ofClick(std::move(path)));
}

void InputRecorder::setHeld(bool held) {
    if (held != held_ && !finished_) {
        held_ = held;
        pending_.push_back(RecordedEvent::ofHeld(held));
    }
}

void InputRecorder::inputFrameStarting(Runtime& runtime) {
    if (finished_) {
        return;
    }
    const glm::ivec2 screen(runtime.screenWidth(), runtime.screenHeight());
    if (screen != screen_) {
        screen_ = screen;
        // Set before the frame began, so it goes before what the frame fed.
        pending_.insert(pending_.begin(), RecordedEvent::ofScreen(screen));
    }
    // Compared with the pad last recorded, so an unchanged gamepad adds no event.
    if (const InputState* input = runtime.findSystem<InputState>();
        input && !recording_text::samePad(input->pendingGamepad(), pad_)) {
        pad_ = input->pendingGamepad();
        pending_.push_back(RecordedEvent::ofGamepad(pad_));
    }
    line_.clear();
    recording_text::appendFrame(line_, runtime.time().unscaledDeltaTime, pending_);
    pending_.clear();
    ++frames_;
    write();
}

void InputRecorder::render(Runtime& runtime) {
    // checkedAt_ prevents a second check if render() runs again before the next input frame.
    if (!finished_ && frames_ % kCheckEvery == 0 && frames_ != checkedAt_) {
        writeCheck(runtime);
    }
}

void InputRecorder::writeCheck(Runtime& runtime) {
    const std::vector<std::string> state = recordingState(runtime, provider_);
    line_.clear();
    recording_text::appendCheck(line_, frames_, state);
    checkedAt_ = frames_;
    write();
}

void InputRecorder::write() {
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    // Logged once; the failed stream ignores later writes, and finish() reports the failure.
    if (!out_ && !failed_) {
        failed_ = true;
        Log::error("Recording: writing " + partFile_.string() + " failed; the recording will be incomplete");
    }
}

std::string InputRecorder::finish(Runtime& runtime) {
    if (finished_) {
        return {};
    }
    // Ends the recording with a check of the last frame unless render() already wrote it; a run of
    // no frames gets one too.
    if (frames_ != checkedAt_ || frames_ == 0) {
        writeCheck(runtime);
    }
    finished_ = true;
    if (InputState* input = runtime.findSystem<InputState>()) {
        input->setObserver(nullptr);
    }
    line_.clear();
    recording_text::appendEnd(line_, frames_);
    write();
    out_.close();
    // Tested after close(), which flushes what is still buffered and can itself fail. The .part
    // file then stays under its own name.
    if (failed_ || !out_) {
        return "the recording " + partFile_.string() + " couldn't be written whole";
    }
    std::error_code ec;
    std::filesystem::rename(partFile_, file_, ec);
    if (ec) {
        return "the recording couldn't be moved from " + partFile_.string() + " to " + file_.string() + ": " +
               ec.message();
    }
    Log::info("Recording: " + std::to_string(frames_) + " frames written to " + file_.string());
    return {};
}

} // namespace engine
