/*
 * Turns loads and playbacks into lists of paths that a test can compare. A successful load returns
 * a clip whose index is its place in clips_, and both play methods turn it back into a path
 * through pathOf, so a clip must come from this same player.
 */
#include "engine/platform/RecordingAudioPlayer.h"

#include <stdexcept>

namespace engine {

std::string RecordingAudioPlayer::deviceError() const {
    return withDevice_ ? std::string() : std::string("no device in this test");
}

AudioPlayer::Loaded RecordingAudioPlayer::load(const std::string& path) {
    loads_.push_back(path);
    if (!withDevice_) {
        return {std::nullopt, "no audio device"};
    }
    if (const auto failure = failures_.find(path); failure != failures_.end()) {
        return {std::nullopt, failure->second};
    }
    // Failed loads take no index and repeated paths are not merged: loading one good path twice
    // gives clips 0 and 1.
    clips_.push_back(path);
    return {Clip{clips_.size() - 1}, {}};
}

const std::string& RecordingAudioPlayer::pathOf(Clip clip) const {
    if (clip.index >= clips_.size()) {
        throw std::out_of_range("no such clip in this player");
    }
    return clips_[clip.index];
}

void RecordingAudioPlayer::play(Clip clip) {
    playbacks_.push_back({pathOf(clip), Channel::Free});
}

void RecordingAudioPlayer::playReserved(Clip clip) {
    // Looked up first, so that an unknown clip throws before the reserved channel changes.
    const std::string& path = pathOf(clip);
    if (reserved_) {
        cutOff_.push_back(*reserved_);
    }
    reserved_ = path;
    playbacks_.push_back({path, Channel::Reserved});
}

std::vector<std::string> RecordingAudioPlayer::playing() const {
    std::vector<std::string> heard;
    // Reserved playbacks stay in this list after being cut off, so the current one is taken from
    // reserved_.
    for (const Playback& p : playbacks_) {
        if (p.channel == Channel::Free) {
            heard.push_back(p.path);
        }
    }
    if (reserved_) {
        heard.push_back(*reserved_);
    }
    return heard;
}

} // namespace engine
