// mciSendStringA: the command-string interpreter, which finds the device a command names,
// carries the command out and keeps the device's notifications.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mci_command.h"
#include "mci_state.h"

namespace winmm_internal {
namespace {

// The id MM_MCINOTIFY names for "close all".
constexpr MCIDEVICEID kAllDevicesId = 0xFFFFFFFF;

// What a successful command says back. Execute fills it under the state's lock, and mciSendStringA
// copies it to the caller's buffer when it fits there.
struct Reply {
    std::string text;
    bool required = false; // a status: a reply that does not fit is an error
};

// What a command asks of MCI besides its own work.
struct Request {
    // The window passed to mciSendStringA; it is used only when the command held the word
    // "notify".
    HWND callback = nullptr;
    bool notify = false;
};

// Names are stored in lower case, so `name` must be a word's key and not its text. The pointer
// leads into the vector and is good only until a device is added or erased.
OpenDevice* FindDevice(MciState& state, const std::string& name) {
    for (OpenDevice& open : state.devices) {
        if (open.name == name) {
            return &open;
        }
    }
    return nullptr;
}

// A pending play notification ends: ABORTED when a command interrupted the play,
// SUPERSEDED when a later notify request took its place.
void EndPending(OpenDevice& open, WPARAM flag) {
    // The flag is cleared with the post, so each pending play reports one ending at most; without
    // a pending play nothing is posted.
    if (open.notifyPending) {
        open.notifyPending = false;
        PostNotify(open.notifyWindow, flag, open.id);
    }
}

// A command that is done at once reports so.
void NotifyDone(const Request& request, MCIDEVICEID id) {
    if (request.notify) {
        PostNotify(request.callback, MCI_NOTIFY_SUCCESSFUL, id);
    }
}

// After a play or resume: one that runs reports its end later; one that is done at once
// reports now.
void NotifyPlay(OpenDevice& open, const Request& request) {
    if (!request.notify) {
        return;
    }
    // The device is asked for its mode after the command has run, so a play with nothing left to
    // play reports success here and leaves nothing pending for the watcher.
    if (open.device->CurrentMode() == Mode::Playing) {
        open.notifyPending = true;
        open.notifyWindow = request.callback;
    } else {
        PostNotify(request.callback, MCI_NOTIFY_SUCCESSFUL, open.id);
    }
}

std::vector<std::string> Keys(const std::vector<Word>& words) {
    std::vector<std::string> keys;
    for (const Word& word : words) {
        keys.push_back(word.key);
    }
    return keys;
}

// Takes the words in pairs of keyword and number, in either order: "from 1000 to 5000" sets both
// ends, and no words at all leave both unset. On an error `range` may be partly filled, so callers
// drop it.
MCIERROR ParsePlayRange(const std::vector<Word>& words, PlayRange& range) {
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& key = words[i].key;
        std::optional<DWORD>* slot = key == "from" ? &range.from
                                     : key == "to" ? &range.to
                                                   : nullptr;
        if (slot == nullptr || words[i].quoted) {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
        if (slot->has_value()) {
            return MCIERR_DUPLICATE_FLAGS;
        }
        // Checked before the value is read, since "from 1000 to" ends on a keyword and the next
        // index would lie past the last word.
        if (i + 1 == words.size()) {
            return MCIERR_MISSING_PARAMETER;
        }
        *slot = ParseNumber(words[i + 1].text);
        if (!slot->has_value()) {
            return MCIERR_BAD_INTEGER;
        }
    }
    return 0;
}

// Accepts exactly two words: "to" and then "start", "end" or a number. "to" alone is a missing
// parameter, while a third word, as in "to start now", is an unrecognised keyword.
MCIERROR ParseSeekTarget(const std::vector<Word>& words, SeekTarget& target) {
    if (words.empty() || words[0].key != "to") {
        return words.empty() ? MCIERR_MISSING_PARAMETER : MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (words.size() != 2) {
        return words.size() < 2 ? MCIERR_MISSING_PARAMETER : MCIERR_UNRECOGNIZED_KEYWORD;
    }
    if (words[1].key == "start") {
        target.place = SeekTarget::Place::Start;
    } else if (words[1].key == "end") {
        target.place = SeekTarget::Place::End;
    } else if (const std::optional<DWORD> time = ParseNumber(words[1].text)) {
        target.place = SeekTarget::Place::Time;
        target.milliseconds = *time;
    } else {
        return MCIERR_BAD_INTEGER;
    }
    return 0;
}

enum class Kind { WaveAudio, Sequencer, CdAudio };

// Reads the options, settles the kind and the name, and only then makes the playback objects and
// the device. The device joins the list as the last step, so a failure on the way leaves the list
// and the id counter as they were.
MCIERROR Open(MciState& state, const Word& element, const std::vector<Word>& words,
              const Request& request, Reply& reply) {
    std::optional<std::string> type;
    std::optional<std::string> alias;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& key = words[i].key;
        if (!words[i].quoted && key == "shareable") {
            continue;
        }
        std::optional<std::string>* slot = key == "type"    ? &type
                                           : key == "alias" ? &alias
                                                            : nullptr;
        if (slot == nullptr || words[i].quoted) {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
        if (slot->has_value()) {
            return MCIERR_DUPLICATE_FLAGS;
        }
        // An option needs a value that is not empty: "alias" as the last word and alias "" both
        // fail here.
        if (i + 1 == words.size() || words[i + 1].text.empty()) {
            return MCIERR_MISSING_STRING_ARGUMENT;
        }
        *slot = words[++i].key;
    }

    // Quotes decide between the drive and a file: cdaudio without them names the CD, and with them
    // it is an element like any other, which then needs a file type.
    const bool cdName = !element.quoted && element.key == "cdaudio";
    Kind kind = Kind::CdAudio;
    if (type == "waveaudio" && !cdName) {
        kind = Kind::WaveAudio;
    } else if (type == "sequencer" && !cdName) {
        kind = Kind::Sequencer;
    } else if (!(cdName && (!type || type == "cdaudio"))) {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    // Without an alias the device goes by its element in lower case, so later commands have to
    // repeat the whole path, though in any case.
    const std::string name = alias.value_or(element.key);
    if (name.empty()) {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    // "all" is kept out of the names because "close all" means every device. The error tells
    // whether an alias or the element itself clashed.
    if (name == "all" || FindDevice(state, name) != nullptr) {
        return alias ? MCIERR_DUPLICATE_ALIAS : MCIERR_DEVICE_OPEN;
    }
    if (kind == Kind::CdAudio && state.drive == nullptr) {
        return MCIERR_DEVICE_NOT_INSTALLED;
    }
    // This has to come before the device is made, because the sequencer is handed the DirectSound
    // object when it opens.
    if (!EnsurePlaybackLocked(state)) {
        return MCIERR_HARDWARE;
    }

    std::unique_ptr<Device> device;
    MCIERROR opened = 0;
    switch (kind) {
    case Kind::WaveAudio:
        // The path is taken from the text as written; the lower-case key serves only as the name.
        opened = OpenWaveDevice(element.text, device);
        break;
    case Kind::Sequencer:
        opened = OpenSequencerDevice(element.text, state.directSound.Get(), device);
        break;
    case Kind::CdAudio:
        device = OpenCdDevice(state.drive);
        break;
    }
    if (opened != 0) {
        // If this was the only device, the playback objects just made are let go again by the
        // RetireIfIdleLocked call at the end of mciSendStringA.
        return opened;
    }
    OpenDevice open;
    // Ids start at 1 and count up only for opens that succeed; closing a device does not give its
    // number back.
    open.id = ++state.lastId;
    open.name = name;
    open.device = std::move(device);
    state.devices.push_back(std::move(open));
    reply.text = std::to_string(state.lastId);
    NotifyDone(request, state.lastId);
    return 0;
}

void CloseAll(MciState& state, const Request& request) {
    // Pending plays are aborted before the list is cleared, since their windows and ids are stored
    // in it. With nothing open the command still succeeds and can notify.
    for (OpenDevice& open : state.devices) {
        EndPending(open, MCI_NOTIFY_ABORTED);
    }
    state.devices.clear();
    NotifyDone(request, kAllDevicesId);
}

// Commands that stop a play: a play notification still pending is aborted by them, when
// they succeed or leave the device not playing.
MCIERROR Interrupting(OpenDevice& open, MCIERROR result) {
    // `result` comes from a command that has already run, so the mode seen here is the one it
    // left. A play refused while the old one carries on keeps the old notification.
    if (result == 0 || open.device->CurrentMode() != Mode::Playing) {
        EndPending(open, MCI_NOTIFY_ABORTED);
    }
    return result;
}

// Runs a command on a device that is already open. Words are parsed before the device is touched,
// so a malformed play, stop, pause or seek neither interrupts a running play nor ends its
// notification.
MCIERROR OnDevice(MciState& state, OpenDevice& open, const std::string& verb,
                  const std::vector<Word>& words, const Request& request, Reply& reply) {
    Device& device = *open.device;
    const std::vector<std::string> keys = Keys(words);
    const auto noArguments = [&] { return words.empty() ? 0 : MCIERR_UNRECOGNIZED_KEYWORD; };

    if (verb == "play") {
        PlayRange range;
        if (const MCIERROR parsed = ParsePlayRange(words, range); parsed != 0) {
            return parsed;
        }
        // The old play's notification is ended before NotifyPlay records the new one. With the
        // order turned round, the new request would be aborted by its own command.
        const MCIERROR played = Interrupting(open, device.Play(PlaybackOf(state), range));
        if (played == 0) {
            NotifyPlay(open, request);
        }
        return played;
    }
    if (verb == "stop" || verb == "pause") {
        if (const MCIERROR parsed = noArguments(); parsed != 0) {
            return parsed;
        }
        const MCIERROR done = Interrupting(open, verb == "stop" ? device.Stop() : device.Pause());
        if (done == 0) {
            NotifyDone(request, open.id);
        }
        return done;
    }
    if (verb == "seek") {
        SeekTarget target;
        if (const MCIERROR parsed = ParseSeekTarget(words, target); parsed != 0) {
            return parsed;
        }
        const MCIERROR done = Interrupting(open, device.Seek(target));
        if (done == 0) {
            NotifyDone(request, open.id);
        }
        return done;
    }
    // Only these exact two words count as interrupting; any other "set" goes on to the branch
    // below, which leaves a pending play notification alone unless "notify" was given.
    if (verb == "set" && keys == std::vector<std::string>{"door", "open"}) {
        const MCIERROR done = Interrupting(open, device.Set(keys));
        if (done == 0) {
            NotifyDone(request, open.id);
        }
        return done;
    }

    // The rest interrupts nothing: a notify request supersedes the play's.
    MCIERROR done = 0;
    if (verb == "resume") {
        done = noArguments();
        if (done == 0) {
            done = device.Resume(PlaybackOf(state));
        }
    } else if (verb == "status") {
        // Makes a buffer too small for the status an error, where the id from an open is simply
        // left out.
        reply.required = true;
        done = device.Status(keys, reply.text);
    } else if (verb == "set") {
        done = device.Set(keys);
    } else {
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    if (done != 0) {
        return done;
    }
    // Must come before NotifyPlay, which may mark the same device as pending again for a resume. A
    // "status bgm mode notify" during a play thus ends the play's notification as superseded and
    // then reports its own success.
    if (request.notify) {
        EndPending(open, MCI_NOTIFY_SUPERSEDED);
    }
    if (verb == "resume") {
        NotifyPlay(open, request);
    } else {
        NotifyDone(request, open.id);
    }
    return 0;
}

// Splits the text, checks the verb, takes "notify" out and hands the remaining words on. For "play
// bgm from 1000 notify" the verb is play, the device bgm, the arguments are from and 1000, and the
// request notifies.
MCIERROR Execute(MciState& state, const std::string& text, HWND callback, Reply& reply) {
    std::vector<Word> words;
    if (const MCIERROR split = SplitCommand(text, words); split != 0) {
        return split;
    }
    if (words.empty()) {
        return MCIERR_MISSING_COMMAND_STRING;
    }
    const std::string& verb = words[0].key;
    static constexpr const char* kVerbs[] = {"open",   "close", "play",   "stop", "pause",
                                             "resume", "seek",  "status", "set"};
    // The verb is checked before the word count, so an unknown verb standing alone is reported as
    // such and not as a missing device name.
    if (words[0].quoted || std::none_of(std::begin(kVerbs), std::end(kVerbs),
                                        [&](const char* known) { return verb == known; })) {
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    if (words.size() < 2) {
        return MCIERR_MISSING_DEVICE_NAME;
    }
    Request request{callback, false};
    std::vector<Word> arguments;
    for (std::size_t i = 2; i < words.size(); ++i) {
        // An unquoted "notify" is taken out wherever it stands after the device name. In quotes it
        // stays an argument, so it can still serve as an alias.
        if (!words[i].quoted && words[i].key == "notify") {
            if (request.notify) {
                return MCIERR_DUPLICATE_FLAGS;
            }
            request.notify = true;
        } else {
            arguments.push_back(words[i]);
        }
    }

    // Open is handled before the lookup because its second word names something not yet in the
    // list.
    if (verb == "open") {
        return Open(state, words[1], arguments, request, reply);
    }
    if (verb == "close" && !words[1].quoted && words[1].key == "all") {
        if (!arguments.empty()) {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
        CloseAll(state, request);
        return 0;
    }
    OpenDevice* open = FindDevice(state, words[1].key);
    if (open == nullptr) {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    if (verb == "close") {
        if (!arguments.empty()) {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
        EndPending(*open, MCI_NOTIFY_ABORTED);
        // The id is copied first because erasing the entry leaves `open` pointing at a removed
        // element.
        const MCIDEVICEID id = open->id;
        state.devices.erase(state.devices.begin() + (open - state.devices.data()));
        NotifyDone(request, id);
        return 0;
    }
    const MCIERROR result = OnDevice(state, *open, verb, arguments, request, reply);
    // A play that started may be a sequencer's, whose end the watcher must poll for.
    if (result == 0 && state.wakeup != nullptr) {
        // The watcher may be asleep with no time limit; the signal makes it run CheckPlaysLocked
        // again, which it can do only once this command has released the lock.
        state.wakeup->Signal();
    }
    return result;
}

} // namespace
} // namespace winmm_internal

// Runs one command from start to end under the state's lock, so commands from several threads take
// turns. The reply is written only on success, and a null or zero-length buffer means the caller
// wants none, even for a status.
MCIERROR mciSendStringA(LPCSTR command, LPSTR returnString, UINT returnLength, HWND callback) {
    using namespace winmm_internal;
    if (command == nullptr) {
        return MCIERR_MISSING_COMMAND_STRING;
    }
    // Read whole before anything is written: the reply may go into the command's buffer.
    const std::string text(command);
    MciState& state = State();
    MCIERROR result = 0;
    {
        std::unique_lock lock(state.lock);
        state.sent.push_back(text);
        Reply reply;
        result = Execute(state, text, callback, reply);
        if (result == 0 && returnString != nullptr && returnLength != 0) {
            // Strictly less, to leave room for the terminating null: the reply "12" needs a length
            // of at least 3.
            if (reply.text.size() < returnLength) {
                std::memcpy(returnString, reply.text.c_str(), reply.text.size() + 1);
            } else if (reply.required) {
                result = MCIERR_PARAM_OVERFLOW;
            }
        }
        // Tried after every command, failed ones too, so closing the last device and an open that
        // came to nothing both end here.
        RetiredWatcher retired = RetireIfIdleLocked(state);
        // `retired` was declared after `lock` and so is destroyed before it. Without this explicit
        // unlock the join would run with the lock held, and a watcher waiting for that lock would
        // never end.
        lock.unlock();
        // `retired` joins the watcher here, outside the lock it takes.
    }
    return result;
}
