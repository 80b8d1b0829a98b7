/*
 * Runs the desktop device services against real folders, child processes and a main-thread queue,
 * then checks what reached the disk, the log and the callbacks. Services that take a queue report
 * through it, so a test has to drain the queue before it reads a result. Time comes from a
 * variable the test moves wherever expiry or fire times matter, and a LogCapture is created ahead
 * of the action whose messages are checked. Programs are started through argv_probe, which records
 * the exact arguments it was given. Each test that writes files works in its own TempDir.
 */
#include "platform/engine/log.h"
#include "platform/services/device_settings.h"
#include "platform/services/haptics.h"
#include "platform/services/local_notifications.h"
#include "platform/services/photo_gallery.h"
#include "platform/services/png_codec.h"
#include "platform/services/reachability.h"
#include "platform/services/review_service.h"
#include "platform/services/safe_file_name.h"
#include "platform/services/share_sheet.h"
#include "platform/services/temporary_cache.h"
#include "platform/services/toast.h"
#include "tests/services/main_thread_wait.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using services_test::DrainUntil;
using test_support::TempDir;

// Reads in binary so that image bytes and NUL separators arrive unchanged. A file that cannot be
// opened gives an empty string, the same as an empty file, so callers that care check for
// existence first.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What argv_probe received, one entry per argument.
std::vector<std::string> ProbeArguments(const std::filesystem::path& file) {
    // Each NUL ends an entry, so an empty argument survives as an empty string: the bytes "a",
    // NUL, NUL give {"a", ""}. Text after the last NUL would be dropped, but the probe writes one
    // after each argument.
    std::vector<std::string> args;
    std::string current;
    for (char c : ReadFile(file)) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return args;
}

// Waits up to 5000 rounds of 2 ms, about ten seconds, for a program that runs on its own. The
// probe writes under a ".partial" name and renames it when done, so once the file exists its
// content is complete.
bool WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 5000 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(2ms);
    return std::filesystem::exists(file);
}

// Makes 16 * 8 * 4 = 512 bytes of RGBA whose values step by 7 and wrap at 256: byte 36 is 252 and
// byte 37 is 3. Neighbouring bytes differ, so swapped channels or shifted pixels would show in a
// comparison. The result is the same on each call, which lets a test compare a decoded file with a
// fresh Picture().
services::Image Picture() {
    services::Image image{16, 8, std::vector<std::uint8_t>(16 * 8 * 4)};
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
    return image;
}

// Names with separators, dots, control characters, blanks and excess length. The last two sit on
// the 150-byte limit: after 149 x's a four-byte character has one byte left, and ". tail" would be
// cut right after its dot, so trailing dots have to be trimmed after the cut as well as before it.
const std::vector<std::string> kHostileNames = {
    "../../../etc/passwd",
    "..",
    ".",
    "",
    "/absolute/path",
    "a/../../b",
    "..\\..\\windows",
    "name\nwith\tcontrol",
    ".hidden",
    "   ",
    "trailing. . .",
    "sub/dir/file.png",
    "\xf0\x9f\x98\x80 emoji name",
    std::string(400, 'x'),
    std::string(149, 'x') + "\xf0\x9f\x98\x80",
    std::string(149, 'x') + ". tail",
};

// Holds every name in the list to the same rules, then pins exact results for ordinary names,
// which must pass through unchanged, spaces included.
TEST(SafeFileName, AnyNameStaysInsideItsFolder) {
    TempDir dir;
    for (const std::string& hostile : kHostileNames) {
        const std::string name = services::SanitiseFileName(hostile, "fallback");
        EXPECT_FALSE(name.empty()) << hostile;
        EXPECT_EQ(name.find('/'), std::string::npos) << hostile;
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
        // Covers "." and ".." too, and also keeps a saved picture from becoming a hidden file.
        EXPECT_NE(name.front(), '.') << hostile;
        EXPECT_NE(name.back(), '.') << hostile;
        EXPECT_NE(name.back(), ' ') << hostile;
        // size() counts bytes, so the limit is 150 bytes of UTF-8 and not 150 characters.
        EXPECT_LE(name.size(), 150u);
        EXPECT_TRUE(services::IsInsideFolder(dir.path() / name, dir.path())) << hostile;
    }
    EXPECT_EQ(services::SanitiseFileName("Myapp Image", "x"), "Myapp Image");
    EXPECT_EQ(services::SanitiseFileName("sharedImage.png", "x"), "sharedImage.png");
    // Nothing usable is left of an empty name, so the second argument is returned in its place.
    EXPECT_EQ(services::SanitiseFileName("", "image"), "image");
    // Cutting to length drops a character that does not fit whole, never half of one.
    EXPECT_EQ(services::SanitiseFileName(std::string(149, 'x') + "\xf0\x9f\x98\x80", "x"),
              std::string(149, 'x'));
}

TEST(SafeFileName, InsideMeansInsideAfterResolvingDotsAndLinks) {
    TempDir dir;
    std::filesystem::create_directories(dir / "cache");
    // The link sits in the cache but leads to /etc, so link/passwd looks inside by its text and is
    // outside once the link is followed.
    std::filesystem::create_directory_symlink("/etc", dir / "cache" / "link");
    EXPECT_TRUE(services::IsInsideFolder(dir / "cache" / "a.png", dir / "cache"));
    // The folder x does not exist. The check has to work for such paths too, since a file is often
    // tested before it is written.
    EXPECT_TRUE(services::IsInsideFolder(dir / "cache" / "x" / ".." / "a.png", dir / "cache"));
    EXPECT_FALSE(services::IsInsideFolder(dir / "cache" / ".." / "a.png", dir / "cache"));
    EXPECT_FALSE(services::IsInsideFolder(dir / "cache" / "link" / "passwd", dir / "cache"));
    // The folder does not count as being inside itself, so a name that resolves to the folder is
    // refused.
    EXPECT_FALSE(services::IsInsideFolder(dir / "cache", dir / "cache"));
    // "cache-other" begins with the same letters as "cache"; a plain string prefix test would
    // accept it, so whole path components have to be compared.
    EXPECT_FALSE(services::IsInsideFolder(dir / "cache-other" / "a.png", dir / "cache"));
}

// Saves three pictures, two of them under one name and one under names that climb out of the
// folder, and checks that each becomes a separate, readable file below Pictures.
TEST(PhotoGallery, SavesIntoTheAlbumFolderWhateverTheNames) {
    TempDir dir;
    engine::MainThreadQueue queue;
    engine::LogCapture log;
    services::DesktopPhotoGallery gallery(dir / "Pictures", queue);
    // Keeps what a completion was given together with the thread it ran on, so the checks can be
    // made after all three have arrived.
    struct Saved {
        bool ok = false;
        std::string path;
        std::thread::id thread;
    };
    std::vector<Saved> saved;
    // The completion holds a reference to saved, so saved has to live until the queue has
    // delivered all of them.
    auto save = [&](std::string_view album, std::string_view name) {
        gallery.SaveImage(Picture(), album, name, [&saved](bool ok, std::string path) {
            saved.push_back({ok, std::move(path), std::this_thread::get_id()});
        });
    };
    save("Myapp Image", "ImageIcon");
    save("Myapp Image", "ImageIcon");  // same name again: kept apart, not overwritten
    save("../../..", "../../../../tmp/escaped");
    // An ASSERT, because with fewer than three results the loop below would pass over the missing
    // ones without a word.
    ASSERT_TRUE(DrainUntil(queue, [&] { return saved.size() == 3; }));

    const auto album = dir / "Pictures" / "Myapp Image";
    std::set<std::string> paths;
    for (const Saved& s : saved) {
        ASSERT_TRUE(s.ok);
        // The completion has to run on the thread that drains the queue, which here is the test's
        // own thread.
        EXPECT_EQ(s.thread, std::this_thread::get_id());
        EXPECT_TRUE(services::IsInsideFolder(s.path, dir / "Pictures")) << s.path;
        const std::string bytes = ReadFile(s.path);
        // Decoding the file and comparing pixels shows that the whole image reached the disk and
        // that dimensions and alpha survived.
        const auto decoded =
            services::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(decoded) << s.path;
        EXPECT_EQ(*decoded, Picture());
        paths.insert(s.path);
    }
    // A set drops duplicates, so three entries mean that no two saves returned the same path.
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(album / "ImageIcon.png"));
    // The second save under a taken name gets " (2)" before the extension.
    EXPECT_TRUE(std::filesystem::exists(album / "ImageIcon (2).png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escaped.png"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/escaped.png"));
}

TEST(PhotoGallery, FailureCompletesAsFailure) {
    TempDir dir;
    // A regular file already has the name of the pictures folder, so creating the folder must
    // fail, whatever rights the test runs with. The unnamed stream closes at the end of the
    // statement, so the file is complete before the gallery looks.
    std::ofstream(dir / "Pictures") << "a file where the pictures folder should be";
    engine::MainThreadQueue queue;
    engine::LogCapture log;
    services::DesktopPhotoGallery gallery(dir / "Pictures", queue);
    // Empty until the completion runs, which keeps "not called yet" apart from "called with
    // false".
    std::optional<bool> result;
    gallery.SaveImage(Picture(), "Myapp Image", "ImageIcon", [&](bool ok, std::string) { result = ok; });
    ASSERT_TRUE(DrainUntil(queue, [&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_TRUE(log.ContainsError("Gallery: cannot create"));
}

TEST(TemporaryCache, WritesReplaceWholeFilesInsideTheFolder) {
    TempDir dir;
    services::TemporaryCache cache(dir / "cache");
    // The second content is much shorter than the first. If a write went over the old file without
    // shortening it, 997 old bytes would follow the 9, 8, 7 and the comparison below would fail.
    const std::vector<std::uint8_t> first(1000, 1), second = {9, 8, 7};
    const auto path = cache.WriteAllBytes("sharedImage.png", first);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir / "cache" / "sharedImage.png");
    EXPECT_EQ(cache.WriteAllBytes("sharedImage.png", second), path);
    EXPECT_EQ(ReadFile(*path), std::string("\x09\x08\x07"));
    // A name that points outside is not an error: it is turned into a name inside the cache and
    // the write goes ahead, so a path still comes back.
    const auto escaped = cache.WriteAllBytes("../outside.png", second);
    ASSERT_TRUE(escaped);
    EXPECT_TRUE(services::IsInsideFolder(*escaped, dir / "cache"));
    EXPECT_FALSE(std::filesystem::exists(dir / "outside.png"));
    // Only the two files: no temporary left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "cache"),
                            std::filesystem::directory_iterator()),
              2);
}

// Gives each share test a cache folder with one file ready to share, and ShareWith to run a whole
// share and wait for its outcome.
class ShareSheetTest : public ::testing::Test {
  protected:
    // dir_ is declared before cache_, so the temporary folder exists when the cache is built on
    // it. file_ is filled in the body because it needs the finished cache; a failed write would
    // leave an empty optional to dereference here.
    ShareSheetTest() : cache_(dir_ / "cache") {
        file_ = *cache_.WriteAllBytes("sharedImage.png", std::vector<std::uint8_t>{1, 2, 3});
    }

    // Returns whether the share was handed over, and leaves the text for the player in note_. The
    // callback writes to the local done, so the function waits for it before returning. A timeout
    // is reported with EXPECT, since ASSERT cannot be used in a function that returns a value, and
    // the empty result then matches neither true nor false.
    std::optional<bool> ShareWith(services::DesktopShareSheet& sheet, const std::filesystem::path& file) {
        std::optional<bool> done;
        sheet.AddFile(file);
        sheet.SetSubject("This is my emoji");
        sheet.SetText("share your emoji with your friends");
        sheet.Share([&done, this](const services::ShareOutcome& outcome) {
            done = outcome.handed_over;
            note_ = outcome.note;
        });
        EXPECT_TRUE(DrainUntil(queue_, [&] { return done.has_value(); }));
        return done;
    }

    // Members are built in this order and destroyed in reverse, so the folder outlives the cache
    // that uses it.
    TempDir dir_;
    std::string note_;  // what the last share told the player
    services::TemporaryCache cache_;
    std::filesystem::path file_;
    engine::MainThreadQueue queue_;
};

TEST_F(ShareSheetTest, WithoutACommandTheShareIsLogged) {
    engine::LogCapture log;
    // An empty command list means no share program is set up. The sheet then records and logs the
    // share and still reports it as handed over.
    services::DesktopShareSheet sheet(cache_.Path(), {}, queue_);
    EXPECT_EQ(ShareWith(sheet, file_), true);
    ASSERT_EQ(sheet.Shared().size(), 1u);
    EXPECT_EQ(sheet.Shared()[0].files, std::vector<std::filesystem::path>{file_});
    EXPECT_EQ(sheet.Shared()[0].subject, "This is my emoji");
    EXPECT_EQ(sheet.Shared()[0].text, "share your emoji with your friends");
    EXPECT_TRUE(log.Contains("Share: " + file_.string() + " subject=\"This is my emoji\""));
    EXPECT_EQ(note_, "Your picture is in\n" + file_.string()) << "the player learns where the file is";
}

// Tries a file beside the cache, the same file through "..", a link in the cache that leads to it,
// and an absolute system path. Each has to be refused on where it really leads.
TEST_F(ShareSheetTest, FilesOutsideTheCacheCannotBeShared) {
    engine::LogCapture log;
    std::ofstream(dir_ / "secret.txt") << "not for sharing";
    std::filesystem::create_symlink(dir_ / "secret.txt", dir_ / "cache" / "innocent.png");
    // The command would work if it ran: the probe would create "never". Its absence at the end
    // therefore shows that no program was started for any of the four.
    services::DesktopShareSheet sheet(cache_.Path(), {ARGV_PROBE, (dir_ / "never").string(), "{file}"},
                                      queue_);
    for (const auto& path : {dir_ / "secret.txt", dir_ / "cache" / ".." / "secret.txt",
                             dir_ / "cache" / "innocent.png", std::filesystem::path("/etc/passwd")}) {
        EXPECT_EQ(ShareWith(sheet, path), false) << path;
    }
    // A refused share must not be recorded as shared either.
    EXPECT_TRUE(sheet.Shared().empty());
    EXPECT_TRUE(log.ContainsError("Share: refusing"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "never"));
}

TEST_F(ShareSheetTest, TheCommandGetsItsArgumentsVerbatimWithoutAShell) {
    const auto out = dir_ / "args";
    const auto trap = dir_ / "pwned";
    // If a shell read this text, its $( ) or backquotes would run touch and create the trap file.
    // The {text} at the end checks that placeholders are filled in once: it came in as part of the
    // subject, so it must reach the program as written and not be replaced by the share text.
    const std::string subject =
        "$(touch " + trap.string() + "); `touch " + trap.string() + "` 'quoted' \"dq\" {text}";
    // A placeholder may be part of an argument, as in --subject={subject}, or all of it. Either
    // way the filled-in value stays one argument, spaces and quotes included.
    services::DesktopShareSheet sheet(
        cache_.Path(), {ARGV_PROBE, out.string(), "--subject={subject}", "{text}", "{file}"}, queue_);
    sheet.AddFile(file_);
    sheet.SetSubject(subject);
    sheet.SetText("a; touch " + trap.string());
    std::optional<bool> done;
    std::string note;
    sheet.Share([&done, &note](const services::ShareOutcome& outcome) {
        done = outcome.handed_over;
        note = outcome.note;
    });
    ASSERT_TRUE(DrainUntil(queue_, [&] { return done.has_value(); }));
    EXPECT_TRUE(*done);
    // The note names the program by its file name, without the folder it lies in.
    EXPECT_EQ(note, "Shared with " + std::filesystem::path(ARGV_PROBE).filename().string()) << "the player learns who got it";
    // Once the outcome has been delivered the probe's file is read without a further wait, so the
    // sheet must report only after the program has finished.
    EXPECT_EQ(ProbeArguments(out), (std::vector<std::string>{"--subject=" + subject,
                                                             "a; touch " + trap.string(), file_.string()}));
    EXPECT_FALSE(std::filesystem::exists(trap));
}

// A program that cannot be started gives false rather than no callback, and the note still tells
// the player where the picture is.
TEST_F(ShareSheetTest, AMissingProgramIsAFailedShare) {
    engine::LogCapture log;
    services::DesktopShareSheet sheet(cache_.Path(), {"mixmerge-no-such-share-program", "{file}"}, queue_);
    EXPECT_EQ(ShareWith(sheet, file_), false);
    EXPECT_TRUE(log.ContainsError("cannot start mixmerge-no-such-share-program"));
    EXPECT_EQ(note_, "mixmerge-no-such-share-program could not take it. Your picture is in\n" + file_.string());
}

TEST(Toast, MessagesShowUntilTheyExpire) {
    auto now = std::chrono::steady_clock::time_point{};
    // The toast reads the time through a reference to now, so the test ages messages by moving the
    // variable and does not sleep.
    services::InGameToast toast([&now] { return now; });
    engine::LogCapture log;
    toast.Show("Successful");
    toast.Show("Failure", /*long_duration=*/true);
    EXPECT_EQ(toast.Visible(), (std::vector<std::string>{"Successful", "Failure"}));
    // Two seconds are enough to end the short message but not the long one.
    now += 2s;
    EXPECT_EQ(toast.Visible(), std::vector<std::string>{"Failure"});
    // The total is now 2 + 1.5 = 3.5 seconds, by which time the long message has to be gone as
    // well.
    now += 1500ms;
    EXPECT_TRUE(toast.Visible().empty());
    EXPECT_TRUE(log.Contains("Toast: Successful"));
}

TEST(Haptics, PlaysOnlyWhileEnabled) {
    // Without a rumble device the played presets are still recorded, so the test gives the same
    // result on a machine that has a gamepad and on one that does not.
    services::DesktopHaptics haptics(/*use_rumble_device=*/false);
    using services::HapticPreset;
    EXPECT_TRUE(haptics.IsEnabled());
    haptics.Play(HapticPreset::LightImpact);
    haptics.Play(HapticPreset::HeavyImpact);
    haptics.SetEnabled(false);
    // Played while disabled, so it must be dropped and not kept for later: the list below holds
    // MediumImpact once, from the call after haptics were enabled again.
    haptics.Play(HapticPreset::MediumImpact);
    EXPECT_FALSE(haptics.IsEnabled());
    haptics.SetEnabled(true);
    haptics.Play(HapticPreset::MediumImpact);
    EXPECT_EQ(haptics.Played(),
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::HeavyImpact,
                                         HapticPreset::MediumImpact}));
    EXPECT_FALSE(haptics.HasRumbleDevice());
}

// Gives notification tests a data folder, a queue and a fixed clock. Several services can be built
// on the same folder in one test, which is how a restart of the game is played through.
class NotificationsTest : public ::testing::Test {
  protected:
    services::DesktopNotificationSettings Settings() {
        services::DesktopNotificationSettings settings;
        settings.data_dir = dir_.path();
        // The clock reads now_ through the fixture, so a service made from these settings must not
        // outlive it.
        settings.clock = [this] { return now_; };
        return settings;
    }
    static services::NotificationRequest Request(std::string title, std::chrono::seconds delay,
                                                 std::string data) {
        services::NotificationRequest request;
        // Has to be the id that Channel() registers; until that is done, Schedule refuses the
        // request.
        request.channel = "channel_id";
        request.title = std::move(title);
        request.text = "come back";
        request.delay = delay;
        request.intent_data = std::move(data);
        return request;
    }
    static services::NotificationChannel Channel() {
        return {"channel_id", "Default Channel", "Generic notifications", 4};
    }

    TempDir dir_;
    engine::MainThreadQueue queue_;
    // A fixed start, so that fire times in the hand-written schedules below can be plain numbers:
    // 1700003600 is one hour after it.
    std::chrono::system_clock::time_point now_ =
        std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
};

TEST_F(NotificationsTest, ScheduleIsKeptInTheDataDirAndListed) {
    {
        // The inner scope destroys the service, so the one built after it can know the schedule
        // from disk alone.
        services::DesktopLocalNotifications notifications(Settings(), queue_);
        notifications.RegisterChannel(Channel());
        std::optional<services::NotificationPermission> permission;
        notifications.RequestPermission([&](services::NotificationPermission p) { permission = p; });
        // The answer must not arrive inside the call itself, even though it is already known; it
        // comes with the next drain.
        EXPECT_FALSE(permission.has_value());
        queue_.Drain();
        EXPECT_EQ(permission, services::NotificationPermission::Allowed);
        EXPECT_TRUE(notifications.Schedule(Request("Later", 48h, "Weekend_0_11")));
        EXPECT_TRUE(notifications.Schedule(Request("Sooner", 18h + 20min, "Friday_2_18")));
        ASSERT_EQ(notifications.Scheduled().size(), 2u);
        // 18 h 20 min is 66000 seconds, giving 1700066000. Scheduled() keeps the order of the
        // calls, so the sooner one is at index 1, while the printed listing further down is sorted
        // by fire time.
        EXPECT_EQ(notifications.Scheduled()[1].fire_time, now_ + 18h + 20min);
    }
    // A new run finds the schedule, as a phone would still hold it.
    services::DesktopLocalNotifications next_run(Settings(), queue_);
    EXPECT_EQ(next_run.Scheduled().size(), 2u);
    std::ostringstream listing;
    EXPECT_EQ(services::PrintNotificationSchedule(dir_.path(), listing), 2);
    const std::string text = listing.str();
    ASSERT_NE(text.find("Friday_2_18  Sooner | come back"), std::string::npos) << text;
    EXPECT_LT(text.find("Sooner"), text.find("Later")) << "listed in fire order";

    next_run.CancelAll();
    EXPECT_TRUE(next_run.Scheduled().empty());
    // The cancelled state is written at the drain, so without this line the listing would still
    // read the two old entries.
    queue_.Drain();
    std::ostringstream empty;
    EXPECT_EQ(services::PrintNotificationSchedule(dir_.path(), empty), 0);
    EXPECT_NE(empty.str().find("No notifications scheduled"), std::string::npos);
}

TEST_F(NotificationsTest, UnknownChannelOrDeniedPermissionSchedulesNothing) {
    engine::LogCapture log;
    auto settings = Settings();
    settings.answer = services::NotificationPermission::Denied;
    services::DesktopLocalNotifications notifications(settings, queue_);
    // Permission has not been denied yet at this point, so the refusal comes from the unregistered
    // channel, as the log line confirms.
    EXPECT_FALSE(notifications.Schedule(Request("No channel yet", 1h, "")));
    EXPECT_TRUE(log.ContainsError("no channel \"channel_id\""));
    notifications.RegisterChannel(Channel());
    // An empty callback is allowed: the request still has to settle the permission when the queue
    // is drained.
    notifications.RequestPermission({});
    queue_.Drain();
    EXPECT_EQ(notifications.Permission(), services::NotificationPermission::Denied);
    // The channel is known now, so denial is the one thing left that stops this request.
    EXPECT_FALSE(notifications.Schedule(Request("Dropped", 1h, "")));
    EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST_F(NotificationsTest, OpenedFromANotificationAndDamagedScheduleFile) {
    auto settings = Settings();
    settings.opened_from = "Friday_2_18";
    // The value comes from the settings of this one run. A service built without it reports
    // nothing, so the mark is not carried over through the data folder.
    EXPECT_EQ(services::DesktopLocalNotifications(settings, queue_).OpenedFromNotification(), "Friday_2_18");
    EXPECT_FALSE(services::DesktopLocalNotifications(Settings(), queue_).OpenedFromNotification());

    // Ends in the middle of an entry, as a file would after an interrupted write.
    std::ofstream(services::DesktopLocalNotifications::ScheduleFile(dir_.path()))
        << "{\"scheduled\": [{\"id\": ";
    engine::LogCapture log;
    services::DesktopLocalNotifications notifications(Settings(), queue_);
    EXPECT_TRUE(notifications.Scheduled().empty());
    EXPECT_TRUE(log.ContainsError("the saved schedule is damaged"));
    std::ostringstream listing;
    // The listing returns the number of entries, so 0 is a valid answer for an empty schedule and
    // damage needs a value of its own.
    EXPECT_EQ(services::PrintNotificationSchedule(dir_.path(), listing), -1) << "damage is not an empty list";
    EXPECT_NE(listing.str().find("is damaged"), std::string::npos) << listing.str();
    notifications.RegisterChannel(Channel());
    // Damage must not block the service: it starts empty, takes new requests, and its next write
    // replaces the broken file.
    EXPECT_TRUE(notifications.Schedule(Request("Fresh", 1h, "x")));
    queue_.Drain();
    EXPECT_EQ(services::ReadNotificationSchedule(dir_.path()).size(), 1u);
}

// Numbers a hand-edited or damaged file may hold that the clock or the id counter cannot: the
// entry is dropped, the good one is kept, and the next id does not overflow.
TEST_F(NotificationsTest, OutOfRangeEntriesAreDroppedAndTheRestKept) {
    const std::string good = R"({"id": 4, "channel": "channel_id", "title": "Good", "text": "t", "fire_time": 1700003600})";
    std::string entries = good;
    // 2147483647 is the largest 32-bit int, so the id after it would overflow. 100000000000000000
    // seconds does not fit a 64-bit count of microseconds or finer. The other cases are a negative
    // id, a fraction, a repeat of zero seconds, and an id beyond the signed 64-bit range.
    for (const char* damage : {R"("id": 2147483647, "fire_time": 1700000000)", R"("id": -1, "fire_time": 1700000000)",
                               R"("id": 5, "fire_time": 100000000000000000)", R"("id": 6, "fire_time": 1.5)",
                               R"("id": 7, "fire_time": -100000000000000000)",
                               R"("id": 8, "fire_time": 1700000000, "repeat_seconds": 0)",
                               R"("id": 9, "fire_time": 1700000000, "repeat_seconds": 100000000000000000)",
                               R"("id": 18446744073709551615, "fire_time": 1700000000)"}) {
        // Each damaged entry gets otherwise good members, so the number under test is the one
        // reason to drop it.
        entries += std::string(R"(, {"channel": "channel_id", "title": "Bad", "text": "t", )") + damage + "}";
    }
    std::ofstream(services::DesktopLocalNotifications::ScheduleFile(dir_.path()))
        << R"({"scheduled": [)" << entries << "]}";
    engine::LogCapture log;
    const auto kept = services::ReadNotificationSchedule(dir_.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].title, "Good");
    EXPECT_TRUE(log.ContainsError("dropping a damaged entry"));
    std::ostringstream listing;
    EXPECT_EQ(services::PrintNotificationSchedule(dir_.path(), listing), 1);
    EXPECT_EQ(listing.str().find("1889"), std::string::npos) << listing.str();

    services::DesktopLocalNotifications notifications(Settings(), queue_);
    notifications.RegisterChannel(Channel());
    // The next id is one above the highest kept id, 4 + 1 = 5. Ids of dropped entries do not
    // count, although 5 to 9 appeared in the file.
    EXPECT_EQ(notifications.Schedule(Request("Next", 1h, "x")), 5);

    // A schedule nested too deep to follow is damaged as a whole.
    std::ofstream(services::DesktopLocalNotifications::ScheduleFile(dir_.path()))
        << R"({"scheduled": [)" << std::string(100000, '[') << std::string(100000, ']') << "]}";
    // The 200000 brackets stay below the 256 KiB size limit, so it is the depth that gets this
    // file refused. The reader has to stop at a fixed depth, since following each level with a
    // nested call could exhaust the stack.
    EXPECT_TRUE(services::ReadNotificationSchedule(dir_.path()).empty());
    EXPECT_TRUE(log.ContainsError("the saved schedule is damaged: nested deeper than"));
}

TEST_F(NotificationsTest, ATextThatIsNotUtf8IsStillKeptAndDoesNotStopLaterOnes) {
    services::DesktopLocalNotifications notifications(Settings(), queue_);
    notifications.RegisterChannel(Channel());
    std::optional<int> broken, next;
    // The byte e9 announces a longer UTF-8 character but nothing follows it, so the title is not
    // valid UTF-8. Neither scheduling nor the later write may throw because of it.
    EXPECT_NO_THROW(broken = notifications.Schedule(Request("Caf\xe9", 1h, "Friday_0_18")));
    EXPECT_NO_THROW(next = notifications.Schedule(Request("Next", 2h, "Friday_1_19")));
    EXPECT_TRUE(broken && next);
    queue_.Drain();
    const auto kept = services::ReadNotificationSchedule(dir_.path());
    // Both entries have to be on disk: one bad title must not cost the whole file.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].title, "Next");
}

TEST_F(NotificationsTest, AMonthPlannedAtOnceIsWrittenOnceAtTheNextDrainOrWhenTheServiceGoes) {
    {
        // The scope ends with a change that no drain has written yet, so the destructor has to
        // write it.
        services::DesktopLocalNotifications notifications(Settings(), queue_);
        notifications.RegisterChannel(Channel());
        for (int day = 1; day <= 30; ++day) notifications.Schedule(Request("Day", day * 24h, "Weekend_0_11"));
        // The file does not exist yet, and reading a schedule that was never written gives an
        // empty list.
        EXPECT_TRUE(services::ReadNotificationSchedule(dir_.path()).empty()) << "nothing written mid-plan";
        queue_.Drain();
        EXPECT_EQ(services::ReadNotificationSchedule(dir_.path()).size(), 30u);
        notifications.CancelAll();
        // Follows CancelAll without a drain between them, so one write must carry both changes:
        // the thirty days gone and this entry present.
        notifications.Schedule(Request("Last", 1h, "Friday_0_18"));
    }
    // Gone before the next drain: what it held is on disk all the same, and the posted write
    // finds nothing to do.
    const auto kept = services::ReadNotificationSchedule(dir_.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].title, "Last");
    // The queue outlives the service here, so what was posted earlier still runs and must cope
    // with the service being gone.
    queue_.Drain();
}

TEST(ReviewService, RequestThenLaunchOrFailAsConfigured) {
    engine::MainThreadQueue queue;
    services::StandInReviewService review({}, queue);
    std::optional<services::ReviewInfo> info;
    // Starts with a text no success would give, so the empty string checked below proves that the
    // callback ran.
    std::string error = "unset";
    review.RequestReviewInfo([&](std::optional<services::ReviewInfo> i, std::string e) {
        info = i;
        error = std::move(e);
    });
    queue.Drain();
    ASSERT_TRUE(info);
    EXPECT_EQ(error, "");
    std::optional<std::string> launch_error;
    review.LaunchReview(*info, [&](std::string e) { launch_error = std::move(e); });
    queue.Drain();
    EXPECT_EQ(launch_error, "");
    EXPECT_EQ(review.Launches(), 1);

    // The settings can change on a live service and apply to the calls that follow. The info
    // obtained earlier is used again, so the launch alone fails.
    review.SetSettings({/*fail_request=*/false, /*fail_launch=*/true});
    review.LaunchReview(*info, [&](std::string e) { launch_error = std::move(e); });
    queue.Drain();
    EXPECT_FALSE(launch_error->empty());
    // A failed launch is not counted, so the number stays at 1. Requests() differs: it counts the
    // failed request too and reaches 2 at the end.
    EXPECT_EQ(review.Launches(), 1);

    review.SetSettings({/*fail_request=*/true, /*fail_launch=*/false});
    review.RequestReviewInfo([&](std::optional<services::ReviewInfo> i, std::string e) {
        info = i;
        error = std::move(e);
    });
    queue.Drain();
    // info still held the value from the first request, so finding it empty shows that the failing
    // callback ran and passed no info.
    EXPECT_FALSE(info);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(review.Requests(), 2);
}

TEST(Reachability, InterfacesAreClassifiedAsThePlatformWould) {
    using services::NetworkReachability;
    using State = services::InterfaceState;
    // The flags can be read off the samples: the first is false for the interface that is down,
    // the second true for loopback, the third false for the one without an address, and the fourth
    // true for the tunnel.
    const State lo{"lo", true, true, true, false};
    const State eth{"eth0", true, false, true, false};
    const State eth_down{"eth0", false, false, true, false};
    const State eth_no_address{"eth0", true, false, false, false};
    const State wwan{"wwan0", true, false, true, false};
    const State tunnel{"ppp0", true, false, true, true};
    // An interface counts when it is up, has an address and is not loopback. With both kinds
    // present the local network wins, even though the carrier interface comes first in the last
    // case.
    const std::pair<std::vector<State>, NetworkReachability> cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{lo}, NetworkReachability::NotReachable},
        {{lo, eth_down}, NetworkReachability::NotReachable},
        {{lo, eth_no_address}, NetworkReachability::NotReachable},
        {{lo, eth}, NetworkReachability::ReachableViaLocalAreaNetwork},
        {{lo, wwan}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{tunnel}, NetworkReachability::ReachableViaCarrierDataNetwork},
        {{wwan, eth}, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& [interfaces, expected] : cases) {
        EXPECT_EQ(services::ClassifyInterfaces(interfaces), expected) << interfaces.size();
    }
    // The interfaces of the machine running the test are unknown, so nothing is required of them
    // except that "lo", where there is one, is marked as loopback.
    for (const auto& state : services::ReadInterfaces()) {
        if (state.name == "lo") {
            EXPECT_TRUE(state.loopback);
        }
    }
}

TEST(Reachability, OverrideAndRuntimeToggleForPlayTesting) {
    using services::NetworkReachability;
    engine::LogCapture log;
    services::InterfaceReachability reachability;
    // Depends on the machine and may itself be NotReachable, so later checks compare with this
    // value and not with a fixed one.
    const NetworkReachability real = reachability.Status();
    reachability.ToggleOffline();
    EXPECT_EQ(reachability.Status(), NetworkReachability::NotReachable);
    reachability.ToggleOffline();
    EXPECT_EQ(reachability.Status(), real);

    reachability.SetOverride(services::ParseReachability("carrier"));
    EXPECT_EQ(reachability.Status(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The toggle wins over the override while it is on. Switching it off brings the override back,
    // not the real state, so the two are kept separately.
    reachability.ToggleOffline();
    EXPECT_EQ(reachability.Status(), NetworkReachability::NotReachable);
    reachability.ToggleOffline();
    EXPECT_EQ(reachability.Status(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // An empty override hands the answer back to the real interfaces.
    reachability.SetOverride(std::nullopt);
    EXPECT_EQ(reachability.Status(), real);

    EXPECT_EQ(services::ParseReachability("offline"), NetworkReachability::NotReachable);
    EXPECT_EQ(services::ParseReachability("online"), NetworkReachability::ReachableViaLocalAreaNetwork);
    // An unknown word gives no value, which SetOverride would take as no override.
    EXPECT_FALSE(services::ParseReachability("maybe"));
}

// F9 reports what the game then sees: a run forced offline stays offline both ways, and only a
// real return says "back online".
TEST(Reachability, TheToggleReportsOnlyWhatReallyHappens) {
    using services::NetworkReachability;
    // The forced state and the one message expected from each of the two toggles.
    struct Case {
        const char* forced;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case{"offline", "Reachability: still offline (toggled)",
                               "Reachability: still offline (forced from the command line)"},
                          Case{"lan", "Reachability: offline (toggled)", "Reachability: back online (lan)"},
                          Case{"carrier", "Reachability: offline (toggled)", "Reachability: back online (carrier)"}}) {
        SCOPED_TRACE(c.forced);
        services::InterfaceReachability reachability;
        reachability.SetOverride(services::ParseReachability(c.forced));
        // Created after the override is set, so the exact comparison below sees just the messages
        // of the two toggles.
        engine::LogCapture log;
        reachability.ToggleOffline();
        reachability.ToggleOffline();
        EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{c.first, c.second}));
        // Two toggles cancel out, so the forced state must be back in each case, offline included.
        EXPECT_EQ(reachability.Status(), services::ParseReachability(c.forced));
    }
}

TEST(DeviceSettings, StorePageAndWifiSettingsRunTheirProgramsWithoutAShell) {
    TempDir dir;
    engine::LogCapture log;
    const auto wifi_out = dir / "wifi";
    const auto store_out = dir / "store";
    // The first command opens the Wi-Fi settings and the second a store page, with {uri} replaced
    // by the address. Each probe gets its own output file, so the two programs cannot mix their
    // results.
    services::DesktopDeviceSettings settings({ARGV_PROBE, wifi_out.string(), "wifi"},
                                             {ARGV_PROBE, store_out.string(), "--open={uri}"});
    EXPECT_TRUE(settings.OpenWifiSettings());
    // The semicolon and spaces would split this into two commands in a shell; here it has to
    // arrive as a single argument.
    const std::string uri = "market://details?id=com.example.game;rm -rf ~";
    EXPECT_TRUE(settings.OpenStorePage(uri));
    // Opening returns true once the program is started, not when it has finished, so the output
    // has to be waited for before it is read.
    ASSERT_TRUE(WaitForFile(wifi_out));
    ASSERT_TRUE(WaitForFile(store_out));
    EXPECT_EQ(ProbeArguments(wifi_out), std::vector<std::string>{"wifi"});
    EXPECT_EQ(ProbeArguments(store_out), std::vector<std::string>{"--open=" + uri});
    EXPECT_EQ(settings.StorePagesOpened(), std::vector<std::string>{uri});
    EXPECT_TRUE(log.Contains("Store page: " + uri));
}

}  // namespace

// Members of another type than the schedule writes: a text becomes empty (the entry still fires),
// an id or time that is not a whole number drops the entry, a list that is not a list is damage.
TEST_F(NotificationsTest, MembersOfAnotherTypeTakeTheirDefaultOrDropTheirEntry) {
    // One entry per case, with whether it survives, its title if it does, and a part of the
    // message it must log.
    struct Case {
        const char* entry;
        bool kept;
        const char* title;  // when kept
        const char* logged;
    };
    const Case cases[] = {
        {R"({"id": 4, "fire_time": 1700003600, "title": 5, "text": "t", "channel": "c"})", true, "",
         "title is number, not text"},
        {R"({"id": 4, "fire_time": 1700003600, "title": "T", "channel": ["c"]})", true, "T", "channel is array"},
        {R"({"id": 4, "fire_time": 1700003600, "title": "T", "intent_data": {"a": 1}})", true, "T",
         "intent_data is object"},
        {R"({"id": 4, "fire_time": 1700003600, "title": "T", "small_icon": false})", true, "T", "small_icon is boolean"},
        {R"({"id": "4", "fire_time": 1700003600, "title": "T"})", false, nullptr, "its id is missing, not a whole number"},
        {R"({"id": 4, "fire_time": [1700003600], "title": "T"})", false, nullptr, "its fire_time is missing"},
        {R"({"id": 4, "fire_time": 1700003600, "title": "T", "repeat_seconds": "daily"})", false, nullptr,
         "its repeat_seconds"},
        {R"("just text")", false, nullptr, "it is not an object"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before it is read. Truncating removes the entry of the case before.
        std::ofstream(services::DesktopLocalNotifications::ScheduleFile(dir_.path()), std::ios::trunc)
            << R"({"scheduled": [)" << c.entry << "]}";
        engine::LogCapture log;
        std::string damage;
        const auto kept = services::ReadNotificationSchedule(dir_.path(), &damage);
        // damage is for files that are unusable as a whole. An entry that is dropped or repaired
        // is only logged, so the text stays empty even where nothing was kept.
        EXPECT_TRUE(damage.empty()) << c.entry << ": " << damage;
        // An ASSERT, since kept[0] is read next.
        ASSERT_EQ(kept.size(), c.kept ? 1u : 0u) << c.entry;
        if (c.kept) {
            EXPECT_EQ(kept[0].title, c.title) << c.entry;
        }
        EXPECT_TRUE(log.ContainsError(c.logged)) << c.entry;
    }
    // Here the outer shape is wrong: an object or a number where the list belongs, or no enclosing
    // object at all. No single entry can be blamed, so the damage text is filled.
    for (const char* whole : {R"({"scheduled": {"id": 4}})", R"({"scheduled": 7})", R"([1, 2])"}) {
        std::ofstream(services::DesktopLocalNotifications::ScheduleFile(dir_.path()), std::ios::trunc) << whole;
        std::string damage;
        EXPECT_TRUE(services::ReadNotificationSchedule(dir_.path(), &damage).empty()) << whole;
        EXPECT_FALSE(damage.empty()) << whole;
    }
}

// A schedule far larger than any this game writes is refused with its size, unread; many damaged
// entries in one that fits log a few lines, not one each.
TEST_F(NotificationsTest, AnOversizedScheduleIsRefusedAndDamageIsLoggedBriefly) {
    const auto file = services::DesktopLocalNotifications::ScheduleFile(dir_.path());
    std::string entries;
    // 5000 entries of 11 characters and 4999 commas make 59999 bytes, well within the size limit,
    // so this file is read and each entry is judged.
    for (int i = 0; i < 5000; ++i) entries += std::string(i == 0 ? "" : ",") + R"({"id": "x"})";
    std::ofstream(file, std::ios::trunc) << R"({"scheduled": [)" << entries << "]}";
    {
        engine::LogCapture log;
        EXPECT_TRUE(services::ReadNotificationSchedule(dir_.path()).empty());
        EXPECT_LT(log.Texts(engine::LogLevel::Error).size(), 10u);
        // Five entries get lines of their own and the rest are summed up: 5000 - 5 = 4995.
        EXPECT_TRUE(log.ContainsError("4995 more damaged member(s)"));
    }
    // Blanks between the brackets are valid JSON, so apart from its size this would be a good,
    // empty schedule. The padding alone equals the limit, and the text around it takes the file
    // over.
    std::ofstream(file, std::ios::trunc) << R"({"scheduled": [)" << std::string(services::kMaxScheduleBytes, ' ')
                                         << "]}";
    std::ostringstream listing;
    EXPECT_EQ(services::PrintNotificationSchedule(dir_.path(), listing), -1);
    EXPECT_NE(listing.str().find("more than the 256 KiB a schedule may have"), std::string::npos) << listing.str();
}
