// Starts the program as a process on the test display and drives it as a user
// would: its home page in both views and the close button; loading a store
// through the Load dialog, each unit page's recall in both views and Exit; the
// firmware update's progress; the rack menu of a Pelm and a rename through it;
// a quit with a dialog open; quit signals, at start and ignored at start; a
// stand-in for the desktop's file dialog; the longest legends, the mapping dialog
// and the unit selector.

#include "TestDisplay.h"
#include "TestWaits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "HexText.h"
#include "SpawnedProcess.h"
#include "XSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

#ifndef QUENLOW_SMOKE_EXECUTABLE
 #error "QUENLOW_SMOKE_EXECUTABLE names the program under test"
#endif
#ifndef QUENLOW_SMOKE_KOVO_STORE
 #error "QUENLOW_SMOKE_KOVO_STORE names a store file for the rack's Kovo"
#endif

namespace
{
// Counts pixels inside the area that differ from the home page's background.
int drawnPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    const auto background = juce::Colour (0xFFF3F3F3);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getARGB() != background.getARGB())
                ++n;
    return n;
}

void savePng (const juce::Image& image, const juce::File& file)
{
    // The PNG writer aborts the whole test on an image of no pixels.
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
    {
        ADD_FAILURE() << "no picture for " << file.getFileName() << ": the grab came back empty";
        return;
    }
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

bool waitFor (std::function<bool()> condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (50);
    }
    return true;
}

/** Does the action and waits attemptMs for the condition, again and again within
    the shared bound: on a loaded machine a window may not take the first click
    or key yet. */
bool repeatUntil (const std::function<void()>& action, const std::function<bool()>& condition, int attemptMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) TestWaits::mustHappenMs;
    do
    {
        action();
        if (waitFor (condition, attemptMs))
            return true;
    } while (juce::Time::getMillisecondCounter() < end);
    return false;
}

void saveOnFailure (bool ok, const juce::Image& image, const juce::String& name)
{
    if (! ok)
        savePng (image, juce::File::getCurrentWorkingDirectory().getChildFile (name));
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

// The side column's buttons in the regular view, and Exit in the large view's.
const juce::Point<int> startButton (60, 50), loadButton (60, 150), saveButton (60, 250), sizeButton (60, 350),
                       exitButton (60, 450), largeExitButton (90, 675);
// "Firmware Update", below the home page's racks.
const juce::Point<int> firmwareButton (410, 638);

// Racks on the home page: the first, the sixth (the studio rack's first Pelm,
// "Bass") and the last of the studio rack's eight.
const juce::Rectangle<int> firstRack (190, 30, 234, 140), bassRack (432, 180, 234, 140), lastStudioRack (916, 180, 234, 140);

const juce::String loadDialogTitle ("Load - browse to load a file (.xml or old .txt format)");

// A knob page in the regular view: its panel fills the lower band; during a
// recall the big knob shows above it.
bool regularKnobPanel (const juce::Image& i)
{
    return i.getWidth() == 1334 && drawnPixels (i, { 140, 560, 1100, 60 }) > 30000;
}

bool bigKnobShown (const juce::Image& i)
{
    return drawnPixels (i, { 520, 0, 400, 400 }) > 20000;
}

// A knob page's recall in the large view: the panel and the big knob drawn.
bool largeKnobRecall (const juce::Image& i)
{
    return i.getWidth() == 2001 && drawnPixels (i, { 210, 840, 1650, 90 }) > 45000
           && drawnPixels (i, { 780, 0, 600, 600 }) > 45000;
}

/** Why the large view cannot be looked at on this display, empty when it can
    (or when there is no display: the case then fails saying so). The cases are
    laid out for the test display scripts/test runs them on; on a smaller one
    the grown window runs off the screen. */
juce::String displayTooSmallForLargeView()
{
    // Its connection stays: were this one the display's only client, the server
    // would reset as it closes, and the next connection could find it gone.
    prepareTestDisplay();
    const XSession x;
    const auto size = x.screenSize();
    if (! x.isOpen() || (size.x >= 2400 && size.y >= 1400))
        return {};
    return "needs a 2400x1400 display, this one is " + juce::String (size.x) + "x" + juce::String (size.y);
}

// Skips a case that looks at the large view, saying why, on a display too small for it.
#define SKIP_UNLESS_LARGE_VIEW_FITS() \
    if (const auto tooSmall = displayTooSmallForLargeView(); tooSmall.isNotEmpty()) \
        GTEST_SKIP() << tooSmall

/** An environment variable of the programs the test starts, as it was before
    once this goes. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* name, const juce::String& value) : m_name (name)
    {
        if (const char* before = std::getenv (name))
            m_before = before;
        setenv (name, value.toRawUTF8(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_before)
            setenv (m_name, m_before->c_str(), 1);
        else
            unsetenv (m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_before;
};

/** The programs the test starts find no desktop file dialog (zenity, kdialog) on
    PATH, whatever the machine has installed, so that they use the program's own
    file chooser, which the cases drive; a case that wants a desktop dialog puts
    its own stand-in first. PATH becomes a folder of links to every other program
    on the machine's PATH, the first of each name as PATH would find it. */
class DesktopDialogsOffPath : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const auto machinePath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        m_links.createDirectory();
        for (const auto& folder : juce::StringArray::fromTokens (machinePath, ":", ""))
        {
            if (! juce::File::isAbsolutePath (folder))
                continue;
            for (const auto& entry : juce::RangedDirectoryIterator (juce::File (folder), false, "*", juce::File::findFiles))
            {
                const auto name = entry.getFile().getFileName();
                if (name != "zenity" && name != "kdialog")   // a name linked already keeps its first link
                    ::symlink (entry.getFile().getFullPathName().toRawUTF8(), m_links.getChildFile (name).getFullPathName().toRawUTF8());
            }
        }
        m_path.emplace ("PATH", m_links.getFullPathName());
    }

    void TearDown() override
    {
        m_path.reset();
        m_links.deleteRecursively();
    }

private:
    const juce::File m_links = juce::File::createTempFile ("path-without-desktop-dialogs");
    std::optional<ScopedEnvironment> m_path;
};
[[maybe_unused]] auto* const desktopDialogsOffPath = ::testing::AddGlobalTestEnvironment (new DesktopDialogsOffPath);

/** The program under test with a fresh home folder, and its main window. */
class SmokeRun
{
public:
    /** Whether the display serves the program from its start, or only once
        the test releases it (x.releaseServer()): until then the program can open
        no window. */
    enum class Display { serving, heldAtStart };

    /** Runs the program on the default rack, or with the arguments given; it
        starts with the signals named ignored. */
    explicit SmokeRun (juce::StringArray arguments = {}, std::initializer_list<int> startIgnoring = {},
                       Display display = Display::serving)
    {
        prepareTestDisplay();
        if (display == Display::heldAtStart)
            x.holdServer();
        home = juce::File::createTempFile ("home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        juce::StringArray command { QUENLOW_SMOKE_EXECUTABLE };
        if (arguments.isEmpty())
            arguments = juce::StringArray::fromTokens (QUENLOW_SMOKE_ARGUMENTS, "|", "");
        for (const auto& arg : arguments)
            if (arg.isNotEmpty())
                command.add (arg);
        app = std::make_unique<SpawnedProcess> (command, SpawnedProcess::Output::inherited, startIgnoring);
    }

    ~SmokeRun()
    {
        app->kill();
        home.deleteRecursively();
    }

    /** Waits for the main window and its first full paint. The window is kept by
        id: its title changes once a file is loaded. */
    bool waitForMainWindow()
    {
        if (! app->started() || ! x.isOpen() || ! waitFor ([&] { return (window = x.findWindow ("Quenlow")) != 0; }, TestWaits::mustHappenMs))
            return false;
        // Painted once the page background shows beside the rack grid.
        return waitFor ([&] { shot = x.grab (window); return shot.getWidth() == 1334
                                                          && shot.getPixelAt (1250, 20).getARGB() == 0xFFF3F3F3; }, TestWaits::mustHappenMs);
    }

    /** Grabs the window until the condition on the picture holds. */
    bool waitForShot (std::function<bool (const juce::Image&)> condition, int timeoutMs)
    {
        return waitFor ([&] { shot = x.grab (window); return condition (shot); }, timeoutMs);
    }

    /** Waits until the condition holds on a picture that no longer changes: a resize
        repaints in parts, and a picture taken halfway shows both sizes at once. */
    bool waitForSettledShot (std::function<bool (const juce::Image&)> condition, int timeoutMs)
    {
        juce::Image previous;
        return waitFor ([&]
        {
            shot = x.grab (window);
            const bool settled = condition (shot) && samePixels (shot, previous);
            previous = shot.createCopy();
            if (! settled)
                juce::Thread::sleep (250);
            return settled;
        }, timeoutMs);
    }

    /** Waits until the home page shows the rack button at the area: the scan got that far. */
    bool waitForRack (juce::Rectangle<int> rack, int timeoutMs = TestWaits::mustHappenMs)
    {
        return waitForShot ([&] (const juce::Image& i) { return drawnPixels (i, rack) > 500; }, timeoutMs);
    }

    /** The main window, moved where the whole large view fits on the screen,
        once the studio rack's scan is through. */
    ::testing::AssertionResult readyOnStudioRack()
    {
        if (! waitForMainWindow())
            return ::testing::AssertionFailure() << "no main window";
        x.move (window, 0, 0);
        if (! waitForRack (lastStudioRack))
            return ::testing::AssertionFailure() << "the scan did not show the last rack";
        return ::testing::AssertionSuccess();
    }

    void click (juce::Point<int> p)   { x.click (window, p.x, p.y); }

    /** The settings file of the program's fresh home folder. */
    juce::File settingsFile() const   { return home.getChildFile (".config/Quenlow/Quenlow.settings"); }

    void saveShot (const juce::String& name) const   { savePng (shot, outDir.getChildFile (name)); }

    /** The program ends within timeoutMs by exiting with code 0; a failure names
        how it ended otherwise (a signal by its name). */
    ::testing::AssertionResult endsWithCodeZero (int timeoutMs)
    {
        app->waitForEnd (timeoutMs);
        if (! app->exitedWithCodeZero())
            return ::testing::AssertionFailure() << "the program: " << app->howItEnded();
        return ::testing::AssertionSuccess();
    }

    /** Exit in the large view's side column ends the program cleanly. */
    ::testing::AssertionResult exitsFromLargeView()
    {
        click (largeExitButton);
        return endsWithCodeZero (TestWaits::mustHappenMs);
    }

    XSession x;
    std::unique_ptr<SpawnedProcess> app;
    unsigned long window = 0;
    juce::Image shot;
    const juce::File outDir = juce::File::getCurrentWorkingDirectory();

private:
    juce::File home;
};

/** Types a file's full path into the file name box of the file dialog with the
    given title and opens it. The picture shows the main window if the dialog
    does not come, and the dialog if it stays. */
::testing::AssertionResult openInFileDialog (SmokeRun& run, const juce::String& title, const juce::String& path,
                                             const juce::String& failurePicture, const std::function<void()>& open = {})
{
    auto& x = run.x;
    unsigned long dialog = 0;
    juce::Image dialogShot;
    // Painted once the file name box (its bottom row) stands out from the dialog.
    const auto boxPoint = [] (const juce::Image& i) { return juce::Point<int> (i.getWidth() / 2, i.getHeight() - 63); };
    const auto ready = [&]
    {
        dialog = x.findWindow (title);
        dialogShot = dialog != 0 ? x.grab (dialog) : juce::Image();
        if (dialogShot.getHeight() < 100)
            return false;
        const auto p = boxPoint (dialogShot);
        return dialogShot.getPixelAt (p.x, p.y) != dialogShot.getPixelAt (5, p.y);
    };
    // When no dialog comes, click once more (once the dialog is up, it is modal
    // and a second click reaches nothing).
    const bool shown = open ? repeatUntil (open, ready, 6000) : waitFor (ready, TestWaits::mustHappenMs);
    saveOnFailure (shown, x.grab (run.window), failurePicture);
    if (! shown)
        return ::testing::AssertionFailure() << "no \"" << title << "\" dialog";

    const auto p = boxPoint (dialogShot);
    x.click (dialog, p.x, p.y);
    x.pressKey ("a", true);
    x.type (path);
    // The first Return takes the path in (folder and name), the second opens the file.
    // Both go in at once: the dialog handles them in order, and no Return is left
    // over for the main window, where it would press a focused button.
    x.pressKey ("Return");
    x.pressKey ("Return");
    const bool gone = waitFor ([&] { return x.findWindow (title) == 0; }, TestWaits::mustHappenMs);
    saveOnFailure (gone, x.grab (dialog), failurePicture);
    if (! gone)
        return ::testing::AssertionFailure() << "the \"" << title << "\" dialog stays";
    return ::testing::AssertionSuccess();
}

/** Loads a store file through the Load button and its dialog. */
::testing::AssertionResult loadThroughDialog (SmokeRun& run, const juce::String& storePath, const juce::String& failurePicture)
{
    return openInFileDialog (run, loadDialogTitle, storePath, failurePicture, [&] { run.click (loadButton); });
}
}

TEST (Smoke, HomePageInBothViewsThenCloseButton)
{
    SKIP_UNLESS_LARGE_VIEW_FITS();
    SmokeRun run;
    ASSERT_TRUE (run.waitForMainWindow());

    const bool racksDrawn = run.waitForRack (firstRack);
    run.saveShot ("home-regular.png");
    ASSERT_TRUE (racksDrawn) << "no rack button drawn in the regular view";
    EXPECT_EQ (run.shot.getHeight(), 666);

    run.click (sizeButton);
    const bool large = run.waitForShot ([] (const juce::Image& i) { return i.getWidth() == 2001; }, TestWaits::mustHappenMs);
    saveOnFailure (large, run.shot, "home-after-size.png");
    ASSERT_TRUE (large) << "no large view";
    EXPECT_EQ (run.shot.getHeight(), 999);
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 285, 45, 351, 210 }) > 500; }, TestWaits::mustHappenMs))
        << "no rack button drawn in the large view";
    run.saveShot ("home-large.png");
    // The window, centred in the regular view, grew on the display: its far corner shows
    // the page, not the black of a part off the screen.
    EXPECT_EQ (run.shot.getPixelAt (1995, 995).getARGB(), 0xFFF3F3F3u) << "the large view runs off the display";

    run.x.sendClose (run.window);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}

TEST (Smoke, KovoRecallInBothViewsThenExit)
{
    SKIP_UNLESS_LARGE_VIEW_FITS();
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_KOVO_STORE, "kovo-load-dialog.png"));

    // One Kovo and one Kovo store pair by themselves and open the Kovo page.
    const bool pageOpen = run.waitForShot (regularKnobPanel, TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "kovo-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Kovo page after loading";

    // Start: the emulated Kovo's pots differ from the store, so the big knob comes up.
    run.click (startButton);
    const bool recalling = run.waitForShot ([] (const juce::Image& i) { return regularKnobPanel (i) && bigKnobShown (i); }, TestWaits::mustHappenMs);
    run.saveShot ("kovo-recall-regular.png");
    ASSERT_TRUE (recalling) << "no big knob after Start";
    EXPECT_EQ (run.shot.getHeight(), 666);

    run.click (sizeButton);
    const bool large = run.waitForShot (largeKnobRecall, TestWaits::mustHappenMs);
    run.saveShot ("kovo-recall-large.png");
    ASSERT_TRUE (large) << "no large view of the recall";
    EXPECT_EQ (run.shot.getHeight(), 999);

    EXPECT_TRUE (run.exitsFromLargeView());
}

/** A rack of one Kovo, and a firmware file for it of 100 records (about 10 s of
    upload), in a folder of their own. */
struct OneKovoFirmware
{
    OneKovoFirmware()
    {
        folder.createDirectory();
        rack.replaceWithText ("Kovo Comp\n");
        hex.replaceWithText (HexText::image (0x1100, HexText::pattern (1600)));
    }
    ~OneKovoFirmware()   { folder.deleteRecursively(); }

    const juce::File folder = juce::File::createTempFile ("firmware");
    const juce::File rack = folder.getChildFile ("one.rack");
    const juce::File hex = folder.getChildFile ("down_Kovo_5.hex");
};

/** Presses the OK or Yes button of the next dialog of that title whose content has
    the given size; okX and okY are the button's centre in the content, which sits
    at the window's top, centred across it. */
bool answerDialog (SmokeRun& run, const juce::String& title, int width, int height, int okX, int okY, const char* what)
{
    auto& x = run.x;
    unsigned long dialog = 0;
    juce::Image frame;
    const bool shown = waitFor ([&] { dialog = x.findWindow (title);
                                      frame = dialog != 0 ? x.grab (dialog) : juce::Image();
                                      return frame.getHeight() >= height && frame.getHeight() <= height + 40; }, TestWaits::mustHappenMs);
    saveOnFailure (shown, x.grab (run.window), juce::String ("firmware-no-dialog-") + what + ".png");
    if (! shown)
        return false;
    const int border = (frame.getWidth() - width) / 2;
    x.click (dialog, border + okX, border + okY);
    return waitFor ([&] { return x.findWindow (title) != dialog; }, TestWaits::mustHappenMs);
}

bool answerFirmwareDialog (SmokeRun& run, int width, int height, int okX, int okY, const char* what)
{
    return answerDialog (run, "Firmware Update", width, height, okX, okY, what);
}

/** From the home page of a rack of one unit: "Firmware Update", the file and every
    question answered Yes, so that the update begins. A unit waiting in
    firmware-update mode shows no rack. */
::testing::AssertionResult startFirmwareUpdate (SmokeRun& run, const juce::File& hex, bool unitInFirmwareMode = false)
{
    auto& x = run.x;
    if (! run.waitForMainWindow())
        return ::testing::AssertionFailure() << "no main window";
    const bool rackShown = unitInFirmwareMode || run.waitForRack (firstRack);
    saveOnFailure (rackShown, run.shot, "firmware-no-rack.png");
    if (! rackShown)
        return ::testing::AssertionFailure() << "no rack shown";

    // "Firmware Update": when no question follows, click once more.
    repeatUntil ([&] { run.click (firmwareButton); }, [&] { return x.findWindow ("Firmware Update") != 0; }, 6000);
    if (! answerFirmwareDialog (run, 450, 180, 181, 156, "first-question"))
        return ::testing::AssertionFailure() << "the first question was not answered";
    if (auto opened = openInFileDialog (run, "Select The .hex Firmware File For Your Unit", hex.getFullPathName(),
                                        "firmware-file-dialog.png"); ! opened)
        return opened;
    if (! answerFirmwareDialog (run, 450, 320, 181, 268, "picture-question"))
        return ::testing::AssertionFailure() << "the picture question was not answered";
    if (! answerFirmwareDialog (run, 450, 180, 181, 156, "brick-question"))
        return ::testing::AssertionFailure() << "the last question was not answered";
    return ::testing::AssertionSuccess();
}

TEST (Smoke, FirmwareUpdateProgress)
{
    const OneKovoFirmware files;
    SmokeRun run (juce::StringArray (files.rack.getFullPathName()));
    auto& x = run.x;
    ASSERT_TRUE (startFirmwareUpdate (run, files.hex));
    const auto w = run.window;

    // The unit restarts (4 s), erases (4 s), then the upload runs in its own window.
    unsigned long progress = 0;
    ASSERT_TRUE (waitFor ([&] { return (progress = x.findWindow ("Updating Firmware")) != 0; }, TestWaits::mustHappenMs)) << "no upload window";
    juce::Thread::sleep (3000);   // the picture a third of the way
    run.shot = x.grab (w);
    run.saveShot ("firmware-progress.png");
    juce::Image bar;
    EXPECT_TRUE (waitFor ([&] { bar = x.grab (progress);
                                return bar.getHeight() > 0 && bar.getPixelAt (3, bar.getHeight() / 2).getARGB() == 0xFF8B0000u; },
                          TestWaits::mustHappenMs)) << "the window's dark red";

    // The closing message, then Exit.
    ASSERT_TRUE (answerFirmwareDialog (run, 350, 180, 175, 156, "power-cycle"));
    run.click (exitButton);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}

// A quit the system asks for (here SIGINT) while a window of the update shows:
// the program stops the update at its next step and ends cleanly, well before the
// rest of the update (over 10 s from any of the windows) could have run. The unit
// is left waiting in firmware-update mode, and a new start on the rack as the
// program left it reports that an update is needed. From the upload's window, with
// part of the image written, that update then runs to its end, and the unit comes
// back on the new firmware.
class SmokeQuitDuringUpdate : public ::testing::TestWithParam<const char*> {};

/** After an update on the rack of OneKovoFirmware: the unit restarts by itself on
    its new firmware (until then a scan reports it still waiting for one); Rescan
    until the scan shows the rack. */
::testing::AssertionResult rescanUntilTheUnitIsBack (SmokeRun& run)
{
    const bool back = repeatUntil ([&]
    {
        if (run.x.findWindow ("Warning") != 0)
            answerDialog (run, "Warning", 350, 180, 175, 156, "still-in-firmware-mode");
        run.click (startButton);   // Rescan
    }, [&] { return run.x.findWindow ("Warning") == 0 && drawnPixels (run.x.grab (run.window), firstRack) > 500; }, 3000);
    saveOnFailure (back, run.x.grab (run.window), "firmware-unit-not-back.png");
    return back ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the scan does not show the unit";
}

TEST_P (SmokeQuitDuringUpdate, Sigint)
{
    constexpr int quitBoundMs = 10000;
    const juce::String windowTitle (GetParam());
    const OneKovoFirmware files;
    const auto rackAtExit = files.folder.getChildFile ("at-exit.rack");
    {
        const ScopedEnvironment writesItsRack ("QUENLOW_RACK_AT_EXIT", rackAtExit.getFullPathName());
        SmokeRun run (juce::StringArray (files.rack.getFullPathName()));
        ASSERT_TRUE (startFirmwareUpdate (run, files.hex));
        ASSERT_TRUE (waitFor ([&] { return run.x.findWindow (windowTitle) != 0; }, TestWaits::mustHappenMs))
            << "no \"" << windowTitle << "\" window";
        run.shot = run.x.grab (run.window);
        ASSERT_TRUE (run.app->sendSignal (SIGINT));
        const auto ended = run.endsWithCodeZero (quitBoundMs);
        saveOnFailure (static_cast<bool> (ended), run.shot, "firmware-quit-" + windowTitle.removeCharacters (" ") + ".png");
        EXPECT_TRUE (ended);
    }

    const auto rack = rackAtExit.loadFileAsString();
    ASSERT_TRUE (rack.contains ("Kovo")) << "the rack at exit: \"" << rack << "\"";
    EXPECT_TRUE (rack.contains (" dfu")) << "the unit is not in firmware-update mode: " << rack;

    const bool finishTheUpdate = windowTitle == "Updating Firmware";
    const auto rackAtSecondExit = files.folder.getChildFile ("at-second-exit.rack");
    {
        const ScopedEnvironment writesItsRack ("QUENLOW_RACK_AT_EXIT", rackAtSecondExit.getFullPathName());
        SmokeRun again (juce::StringArray (rackAtExit.getFullPathName()));
        ASSERT_TRUE (again.waitForMainWindow());
        EXPECT_TRUE (waitFor ([&] { return again.x.findWindow ("Warning") != 0; }, TestWaits::mustHappenMs))
            << "no warning of a unit in firmware-update mode";
        if (! finishTheUpdate)
        {
            again.x.sendClose (again.window);
            EXPECT_TRUE (again.endsWithCodeZero (TestWaits::mustHappenMs));
            return;
        }

        ASSERT_TRUE (answerDialog (again, "Warning", 350, 180, 175, 156, "firmware-mode-warning"));
        ASSERT_TRUE (startFirmwareUpdate (again, files.hex, true));
        EXPECT_TRUE (waitFor ([&] { return again.x.findWindow ("Updating Firmware") != 0; }, TestWaits::mustHappenMs))
            << "no upload window";
        ASSERT_TRUE (answerFirmwareDialog (again, 350, 180, 175, 156, "power-cycle-after-restart"));
        ASSERT_TRUE (rescanUntilTheUnitIsBack (again));
        again.click (exitButton);
        EXPECT_TRUE (again.endsWithCodeZero (TestWaits::mustHappenMs));
    }

    // The file's name carries version 5; the unit came with 7.
    const auto finished = rackAtSecondExit.loadFileAsString();
    EXPECT_TRUE (finished.contains ("firmware=5")) << "the unit does not report the new firmware: " << finished;
    EXPECT_FALSE (finished.contains (" dfu")) << "the unit still waits in firmware-update mode: " << finished;
}

INSTANTIATE_TEST_SUITE_P (Smoke, SmokeQuitDuringUpdate,
                          ::testing::Values ("Putting Unit Into DFU Mode", "Erasing Flash", "Updating Firmware"),
                          [] (const auto& info) { return juce::String (info.param).removeCharacters (" ").toStdString(); });

// An update ended at "Multiple racks found" on the studio rack: the rack comes
// back by itself, and Save then writes every unit's settings without a warning.
TEST (Smoke, FirmwareUpdateCancelledAtMultipleRacksThenSave)
{
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    auto& x = run.x;
    const auto w = run.window;

    // Presses a button of the next "Firmware Update" question (its content 450 x 180,
    // at the window's top, centred across it): OK at x 181, Cancel at x 277.
    const auto answerQuestion = [&] (int buttonX, const char* what)
    {
        unsigned long dialog = 0;
        juce::Image frame;
        const bool shown = waitFor ([&] { dialog = x.findWindow ("Firmware Update");
                                          frame = dialog != 0 ? x.grab (dialog) : juce::Image();
                                          return frame.getHeight() >= 180 && frame.getHeight() <= 220; }, TestWaits::mustHappenMs);
        saveOnFailure (shown, x.grab (w), juce::String ("cancelled-update-no-dialog-") + what + ".png");
        if (! shown)
            return false;
        const int border = (frame.getWidth() - 450) / 2;
        x.click (dialog, border + buttonX, border + 156);
        return waitFor ([&] { return x.findWindow ("Firmware Update") != dialog; }, TestWaits::mustHappenMs);
    };

    run.click (firmwareButton);
    ASSERT_TRUE (answerQuestion (181, "first-question"));
    ASSERT_TRUE (answerQuestion (277, "multiple-racks"));

    // The racks go while the scan runs, then come back.
    EXPECT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, lastStudioRack) < 500; }, TestWaits::mustHappenMs));
    ASSERT_TRUE (run.waitForRack (lastStudioRack));
    run.saveShot ("cancelled-update-rack-back.png");

    const auto store = juce::File::createTempFile (".xml");
    ASSERT_TRUE (openInFileDialog (run, "Save - select a name and location for the file", store.getFullPathName(),
                                   "cancelled-update-save-dialog.png", [&] { run.click (saveButton); }));
    EXPECT_TRUE (waitFor ([&] { return store.existsAsFile(); }, TestWaits::mustHappenMs)) << "the store is written";
    // The save is through once the title names the file.
    EXPECT_TRUE (waitFor ([&] { return x.findWindow ("Quenlow") == 0; }, TestWaits::mustHappenMs));
    juce::Thread::sleep (500);
    const bool warned = x.findWindow ("Warning") != 0;
    saveOnFailure (! warned, x.grab (w), "cancelled-update-save-warning.png");
    EXPECT_FALSE (warned);
    const auto written = store.loadFileAsString();
    EXPECT_TRUE (written.contains ("Tumo")) << written;
    store.deleteFile();

    run.click (exitButton);
    const auto ended = run.endsWithCodeZero (TestWaits::mustHappenMs);
    saveOnFailure (ended, x.grab (w), "cancelled-update-exit.png");
    EXPECT_TRUE (ended);
}

//==============================================================================
// Stores from elsewhere through the Load dialog: a Kovo store written by a Windows
// tool (Latin-1, extension in capitals) loads like the program's own; another
// program's XML is refused with a warning and the title stays.

TEST (Smoke, ALatinOneStoreLoadsAndForeignXmlKeepsTheTitle)
{
    const auto folder = juce::File::createTempFile ("stores");
    folder.createDirectory();
    auto latin1 = juce::File (QUENLOW_SMOKE_KOVO_STORE).loadFileAsString()
                      .replace ("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"")
                      .replace ("Name=\"BusComp\"", "Name=\"B\x01sComp\"").toStdString();
    latin1[latin1.find ('\x01')] = '\xfc';   // u umlaut in Latin-1: not UTF-8
    const auto store = folder.getChildFile ("KOVO-LATIN1.XML");
    store.replaceWithData (latin1.data(), latin1.size());
    const auto other = folder.getChildFile ("other.xml");
    other.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Presets><Preset name=\"Vox\"/></Presets>");

    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    ASSERT_TRUE (loadThroughDialog (run, store.getFullPathName(), "latin1-load-dialog.png"));
    const bool pageOpen = run.waitForShot (regularKnobPanel, TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "latin1-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Kovo page after loading the Latin-1 store";
    const auto title = "Quenlow - " + store.getFileName();
    EXPECT_EQ (run.x.findWindow (title), run.window);

    // Home (where Load is on the home page), then the other program's file.
    run.click (loadButton);
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, lastStudioRack) > 500; }, TestWaits::mustHappenMs))
        << "not home again";
    ASSERT_TRUE (loadThroughDialog (run, other.getFullPathName(), "foreign-load-dialog.png"));
    unsigned long warning = 0;
    const bool warned = waitFor ([&] { return (warning = run.x.findWindow ("Warning")) != 0; }, TestWaits::mustHappenMs);
    run.shot = run.x.grab (run.window);
    run.saveShot ("foreign-xml-warning.png");
    ASSERT_TRUE (warned) << "no warning for another program's XML";
    run.x.sendClose (warning);
    EXPECT_TRUE (waitFor ([&] { return run.x.findWindow ("Warning") == 0; }, TestWaits::mustHappenMs));
    EXPECT_EQ (run.x.findWindow (title), run.window) << "the title no longer names the loaded store";

    run.x.sendClose (run.window);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
    folder.deleteRecursively();
}

//==============================================================================
// The Fask page: a store of the rack's primary Fask loaded through the Load
// dialog opens the page; a recall in both views, then Exit.

#ifndef QUENLOW_SMOKE_FASK_STORE
 #error "QUENLOW_SMOKE_FASK_STORE names a store file for the rack's primary Fask"
#endif

TEST (Smoke, FaskRecallInBothViewsThenExit)
{
    SKIP_UNLESS_LARGE_VIEW_FITS();
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_FASK_STORE, "fask-load-dialog.png"));

    // The store pairs with the primary Fask, whose page shows the fader bank live.
    const juce::Rectangle<int> regularBank (120, 210, 1184, 434);
    const auto bankDrawn = [&] (const juce::Image& i) { return i.getWidth() == 1334 && drawnPixels (i, regularBank) > 250000; };
    const bool pageOpen = run.waitForShot (bankDrawn, TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "fask-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Fask fader bank after loading";

    // Start: the first refresh sends the stored direct outputs, and channel 2's
    // POST button turns from grey to green once the unit reports them.
    const juce::Point<int> post2 (217 + 49 + 17, 121 + 17);   // the button's centre
    const auto before = run.shot.getPixelAt (post2.x, post2.y);
    run.click (startButton);
    const bool recalling = run.waitForShot ([&] (const juce::Image& i) { return bankDrawn (i) && i.getPixelAt (post2.x, post2.y) != before; }, TestWaits::mustHappenMs);
    run.saveShot ("fask-recall-regular.png");
    ASSERT_TRUE (recalling) << "the recall did not send the stored direct outputs";

    run.click (sizeButton);
    // The large bank drawn, its toggles right of the regular width, and nothing
    // left of the regular bank's corner.
    const bool large = run.waitForShot ([] (const juce::Image& i)
    {
        return i.getWidth() == 2001 && drawnPixels (i, { 180, 315, 1776, 651 }) > 560000
               && drawnPixels (i, { 1536, 136, 390, 36 }) > 2000 && drawnPixels (i, { 125, 215, 40, 40 }) == 0;
    }, TestWaits::mustHappenMs);
    run.saveShot ("fask-recall-large.png");
    ASSERT_TRUE (large) << "no large view of the fader bank";
    EXPECT_EQ (run.shot.getHeight(), 999);

    EXPECT_TRUE (run.exitsFromLargeView());
}

//==============================================================================
// The Drel page: one Drel and one Drel store pair by themselves; a recall in both views.

#ifndef QUENLOW_SMOKE_DREL_STORE
 #error "QUENLOW_SMOKE_DREL_STORE names a store file for the rack's Drel"
#endif

TEST (Smoke, DrelRecallInBothViewsThenExit)
{
    SKIP_UNLESS_LARGE_VIEW_FITS();
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());

    // One Drel and one Drel store pair by themselves and open the Drel page.
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_DREL_STORE, "drel-load-dialog.png"));
    const bool pageOpen = run.waitForShot (regularKnobPanel, TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "drel-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Drel page after loading";

    // Start: two of the emulated Drel's pots differ from the store, so the big knob comes up.
    run.click (startButton);
    const bool recalling = run.waitForShot ([] (const juce::Image& i) { return regularKnobPanel (i) && bigKnobShown (i); }, TestWaits::mustHappenMs);
    run.saveShot ("drel-recall-regular.png");
    ASSERT_TRUE (recalling) << "no big knob after Start";

    run.click (sizeButton);
    // Until the page has repainted at its new size, the window's new area is black.
    const auto background = [] (const juce::Image& i, int px, int py) { return i.getPixelAt (px, py).getARGB() == 0xFFF3F3F3; };
    const bool large = run.waitForShot ([&] (const juce::Image& i)
    {
        return largeKnobRecall (i) && background (i, 1600, 300) && background (i, 1000, 700);
    }, TestWaits::mustHappenMs);
    run.saveShot ("drel-recall-large.png");
    ASSERT_TRUE (large) << "no large view of the recall";

    EXPECT_TRUE (run.exitsFromLargeView());
}

//==============================================================================
// The Pelm page: the rack's Vox alone pairs with the store; a recall in both views.

#ifndef QUENLOW_SMOKE_PELM_STORE
 #error "QUENLOW_SMOKE_PELM_STORE names a store file for the rack's Pelm Vox"
#endif

TEST (Smoke, PelmRecallInBothViewsThenExit)
{
    SKIP_UNLESS_LARGE_VIEW_FITS();
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());

    // The rack holds two Pelms (Bass, then Vox); with Bass excluded the store pairs with Vox alone.
    const auto before = drawnPixels (run.shot, bassRack);
    run.click (bassRack.getCentre());
    const bool excluded = run.waitForShot ([&] (const juce::Image& i) { return drawnPixels (i, bassRack) != before; }, TestWaits::mustHappenMs);
    saveOnFailure (excluded, run.shot, "pelm-no-exclusion.png");
    ASSERT_TRUE (excluded) << "the Bass rack did not change when clicked";

    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_PELM_STORE, "pelm-load-dialog.png"));

    const bool pageOpen = run.waitForShot (regularKnobPanel, TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "pelm-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Pelm page after loading";

    // Start: the unit's input gain differs from the store, so the big knob comes up.
    run.click (startButton);
    const bool recalling = run.waitForSettledShot ([] (const juce::Image& i) { return regularKnobPanel (i) && bigKnobShown (i); }, TestWaits::mustHappenMs);
    run.saveShot ("pelm-recall-regular.png");
    ASSERT_TRUE (recalling) << "no big knob after Start";

    run.click (sizeButton);
    const bool large = run.waitForSettledShot (largeKnobRecall, TestWaits::mustHappenMs);
    run.saveShot ("pelm-recall-large.png");
    ASSERT_TRUE (large) << "no large view of the recall";

    EXPECT_TRUE (run.exitsFromLargeView());
}

//==============================================================================
// The rack menu on a Pelm, and a rename through it.

namespace
{
// Pixels that are pure white now and were not before: the rack menu's background.
juce::Rectangle<int> newWhiteArea (const juce::Image& before, const juce::Image& now)
{
    juce::Rectangle<int> box;
    bool any = false;
    for (int y = 0; y < juce::jmin (before.getHeight(), now.getHeight()); ++y)
        for (int x = 0; x < juce::jmin (before.getWidth(), now.getWidth()); ++x)
            if (now.getPixelAt (x, y).getARGB() == 0xFFFFFFFF && before.getPixelAt (x, y).getARGB() != 0xFFFFFFFF)
            {
                const juce::Rectangle<int> p (x, y, 1, 1);
                box = any ? box.getUnion (p) : p;
                any = true;
            }
    return box;
}

int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

/** Opens the rename dialog through the rack menu of the studio rack's first
    Pelm once the scan is through; before receives the window as it was when
    the menu opened. */
::testing::AssertionResult openRenameDialog (SmokeRun& run, juce::Image& before, unsigned long& dialog)
{
    auto& x = run.x;
    if (! run.waitForMainWindow())
        return ::testing::AssertionFailure() << "no main window";
    const auto w = run.window;
    // The last of the rack's eight units is shown: the scan is through.
    if (! run.waitForRack (lastStudioRack))
        return ::testing::AssertionFailure() << "the scan did not show the last rack";
    juce::Thread::sleep (500);   // the hold-off after the scan
    before = x.grab (w);

    const auto pelmRack = bassRack;
    x.rightClick (w, pelmRack.getCentreX(), pelmRack.getCentreY());
    juce::Rectangle<int> menu;
    const bool menuShown = run.waitForShot ([&] (const juce::Image& i)
    {
        menu = newWhiteArea (before, i);
        return menu.getWidth() > 60 && menu.getHeight() > 60;
    }, TestWaits::mustHappenMs);
    run.saveShot ("rack-menu.png");
    if (! menuShown)
        return ::testing::AssertionFailure() << "no rack menu";

    // A Pelm's menu has five items; the second renames. On a loaded machine the
    // menu may not take a click yet: when no dialog follows, open the menu again
    // (if it has gone) and click once more.
    dialog = 0;
    for (int attempt = 0; attempt < 5 && dialog == 0; ++attempt)
    {
        if (attempt > 0 && newWhiteArea (before, x.grab (w)).getWidth() <= 60)
        {
            x.rightClick (w, pelmRack.getCentreX(), pelmRack.getCentreY());
            run.waitForShot ([&] (const juce::Image& i) { menu = newWhiteArea (before, i); return menu.getWidth() > 60 && menu.getHeight() > 60; },
                             TestWaits::mustHappenMs);
        }
        juce::Thread::sleep (300);
        x.click (w, menu.getX() + 30, menu.getY() + menu.getHeight() * 3 / 10);
        waitFor ([&] { return (dialog = x.findWindow ("Unit Rename")) != 0; }, 6000);
    }
    if (dialog == 0)
        return ::testing::AssertionFailure() << "no rename dialog";
    return ::testing::AssertionSuccess();
}
}

TEST (Smoke, RackMenuOnAPelmThenRename)
{
    SmokeRun run;
    auto& x = run.x;
    juce::Image before;
    unsigned long dialog = 0;
    ASSERT_TRUE (openRenameDialog (run, before, dialog));
    const auto w = run.window;
    const auto pelmRack = bassRack;
    juce::Thread::sleep (300);
    x.click (dialog, 100, 52);   // into the name entry, so that the window has the keyboard
    x.type ("Keys 1");
    juce::Thread::sleep (300);
    const bool typed = run.waitForShot ([&] (const juce::Image& i) { return differingPixels (before, i, pelmRack.expanded (200)) > 2000; }, TestWaits::mustHappenMs);
    run.saveShot ("rename.png");
    ASSERT_TRUE (typed);

    const auto dialogShot = x.grab (dialog);
    x.click (dialog, dialogShot.getWidth() / 2 - 84 + 28, 96 + 12);   // OK
    ASSERT_TRUE (waitFor ([&] { return x.findWindow ("Unit Rename") == 0; }, TestWaits::mustHappenMs)) << "the rename dialog stays";

    // The rack button shows the new name in place of the old one, once the
    // dialog's place is painted over again.
    const juce::Rectangle<int> nameLine (432, 262, 234, 36), underDialog (600, 330, 150, 50);
    const bool renamed = run.waitForShot ([&] (const juce::Image& i)
    {
        return differingPixels (before, i, underDialog) == 0 && differingPixels (before, i, nameLine) > 50;
    }, TestWaits::mustHappenMs);
    saveOnFailure (renamed, run.shot, "rename-not-shown.png");
    EXPECT_TRUE (renamed) << "the rack still shows the old name";

    x.sendClose (w);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}

//==============================================================================
// Quitting with a dialog open: the framework deletes the dialog at shutdown,
// after its opener has returned; the program still ends cleanly.

TEST (Smoke, QuitWithTheRenameDialogOpen)
{
    SmokeRun run;
    juce::Image before;
    unsigned long dialog = 0;
    ASSERT_TRUE (openRenameDialog (run, before, dialog));
    run.x.click (dialog, 100, 52);   // into the name entry
    run.x.type ("Keys 1");

    run.x.sendClose (run.window);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}

TEST (Smoke, QuitWithAMessageOpen)
{
    // On a rack of no units the scan says "No Racks Found" by itself.
    const auto rack = juce::File::createTempFile (".rack");
    rack.replaceWithText ({});
    SmokeRun run (juce::StringArray (rack.getFullPathName()));
    ASSERT_TRUE (run.waitForMainWindow());
    EXPECT_TRUE (waitFor ([&] { return run.x.findWindow ("Warning") != 0; }, TestWaits::mustHappenMs)) << "no message";

    run.x.sendClose (run.window);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
    rack.deleteFile();
}

//==============================================================================
// The desktop's own file dialog (zenity or kdialog, where one is installed) is a
// program of its own. A quit while it is open ends the program within a few
// seconds; the dialog goes with it unanswered, and nothing it would have answered
// is carried out: no store is written or loaded, no folder remembered.

/** A stand-in for zenity on PATH: it stays open until told to answer, then
    answers with a file in its folder, as a user picking that file would. */
class StandInDesktopDialog
{
public:
    StandInDesktopDialog()
    {
        folder.createDirectory();
        const auto program = folder.getChildFile ("zenity");
        program.replaceWithText ("#!/bin/sh\n"
                                 "echo $$ >> '" + opened.getFullPathName() + "'\n"
                                 "while [ ! -e '" + answerNow.getFullPathName() + "' ]; do sleep 0.05; done\n"
                                 "echo '" + answer.getFullPathName() + "'\n",
                                 false, false, "\n");
        program.setExecutePermission (true);
    }
    ~StandInDesktopDialog()   { folder.deleteRecursively(); }

    /** The first dialog program's process once it has started, else 0. */
    pid_t pid() const   { return (pid_t) opened.loadFileAsString().trim().getIntValue(); }
    /** How many times the dialog program was started. */
    int starts() const
    {
        auto lines = juce::StringArray::fromLines (opened.loadFileAsString());
        lines.removeEmptyStrings();
        return lines.size();
    }
    void tellToAnswer() const   { answerNow.create(); }

    const juce::File folder = juce::File::createTempFile ("desktop-dialog");
    const juce::File answer = folder.getChildFile ("late.xml");

private:
    const juce::File opened = folder.getChildFile ("opened");
    const juce::File answerNow = folder.getChildFile ("answer-now");
    const ScopedEnvironment firstOnPath { "PATH", folder.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {}) };
};

/** The process is there, and no zombie waiting to be reaped. */
bool processRuns (pid_t pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    return stat.isNotEmpty() && ! stat.fromLastOccurrenceOf (")", false, false).trim().startsWith ("Z");
}

struct DesktopDialogQuit
{
    const char* name;
    juce::Point<int> button;   // in the side column
    bool save;
    int signal;                // 0: the main window's close button
};

void PrintTo (const DesktopDialogQuit& c, std::ostream* out)   { *out << c.name; }

class SmokeQuitWithTheDesktopDialogOpen : public ::testing::TestWithParam<DesktopDialogQuit> {};

TEST_P (SmokeQuitWithTheDesktopDialogOpen, EndsAtOnceAndItsAnswerIsNotCarriedOut)
{
    constexpr int quitBoundMs = 10000;
    const auto& c = GetParam();
    const StandInDesktopDialog dialog;
    if (! c.save)
    {
        ASSERT_TRUE (juce::File (QUENLOW_SMOKE_KOVO_STORE).copyFileTo (dialog.answer));
    }

    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    const bool started = repeatUntil ([&] { run.click (c.button); }, [&] { return dialog.pid() != 0; }, 6000);
    saveOnFailure (started, run.x.grab (run.window), juce::String ("desktop-dialog-not-started-") + c.name + ".png");
    ASSERT_TRUE (started) << "the desktop's dialog was not started";
    const auto dialogProcess = dialog.pid();

    if (c.signal != 0)
    {
        ASSERT_TRUE (run.app->sendSignal (c.signal));
    }
    else
    {
        run.x.sendClose (run.window);
    }
    const auto ended = run.endsWithCodeZero (quitBoundMs);
    saveOnFailure (static_cast<bool> (ended), run.x.grab (run.window), juce::String ("desktop-dialog-quit-") + c.name + ".png");
    EXPECT_TRUE (ended);
    EXPECT_TRUE (waitFor ([&] { return ! processRuns (dialogProcess); }, TestWaits::mustHappenMs)) << "the dialog stays open";

    // A dialog still open answers now; what it answers must not be carried out.
    dialog.tellToAnswer();
    run.app->waitForEnd (TestWaits::mustHappenMs);
    if (c.save)
    {
        EXPECT_FALSE (dialog.answer.existsAsFile()) << "a store was written after the quit";
    }
    EXPECT_FALSE (run.settingsFile().loadFileAsString().contains (dialog.folder.getFileName()))
        << "the dialog's folder was remembered after the quit";
}

INSTANTIATE_TEST_SUITE_P (Smoke, SmokeQuitWithTheDesktopDialogOpen,
                          ::testing::Values (DesktopDialogQuit { "SaveThenSigint", saveButton, true, SIGINT },
                                             DesktopDialogQuit { "LoadThenSigterm", loadButton, false, SIGTERM },
                                             DesktopDialogQuit { "LoadThenTheCloseButton", loadButton, false, 0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// While the desktop's dialog is open, the main window takes no clicks or keys, as
// with the program's own chooser: Save, Load and "Firmware Update" clicked meanwhile
// start no second dialog and ask nothing. The dialog's answer is then carried out.
TEST (Smoke, TheDesktopDialogHoldsTheMainWindowUntilItAnswers)
{
    const StandInDesktopDialog dialog;
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    const bool started = repeatUntil ([&] { run.click (saveButton); }, [&] { return dialog.pid() != 0; }, 6000);
    saveOnFailure (started, run.x.grab (run.window), "desktop-dialog-hold-not-started.png");
    ASSERT_TRUE (started) << "the desktop's dialog was not started";

    for (const auto button : { saveButton, loadButton, firmwareButton, saveButton })
        run.click (button);
    for (const char* key : { "Return", "space" })   // as if the button clicked last had the keyboard
        run.x.pressKey (key);
    const auto nothingElse = [&] { return dialog.starts() == 1 && run.x.findWindow ("Firmware Update") == 0; };
    EXPECT_FALSE (waitFor ([&] { return ! nothingElse(); }, 3000)) << "a click reached the window while the dialog was open";
    run.shot = run.x.grab (run.window);
    run.saveShot ("desktop-dialog-held.png");

    dialog.tellToAnswer();
    EXPECT_TRUE (waitFor ([&] { return dialog.answer.existsAsFile(); }, TestWaits::mustHappenMs)) << "the answered save is not written";
    EXPECT_TRUE (waitFor ([&] { return run.x.findWindow ("Quenlow - " + dialog.answer.getFileName()) == run.window; }, TestWaits::mustHappenMs))
        << "the title does not name the store saved";
    EXPECT_EQ (dialog.starts(), 1) << "Save or Load clicked while the dialog was open started another";
    EXPECT_EQ (run.x.findWindow ("Firmware Update"), 0u) << "Firmware Update clicked while the dialog was open asks";

    run.click (exitButton);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}

// SIGTERM, as the end of a session, systemd or kill sends it, and SIGHUP, as a
// closing terminal sends it, run the exit sequence as Exit does and end with code
// 0. The Fask page's V2-fader choice is in the settings file as soon as it is
// made, not only once the program ends.
class SmokeQuitSignal : public ::testing::TestWithParam<int> {};

TEST_P (SmokeQuitSignal, WithTheFaskPageOpenEndsCleanlyAndTheFaderChoiceIsKept)
{
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_FASK_STORE, "quit-signal-load-dialog.png"));
    const bool pageOpen = run.waitForShot ([] (const juce::Image& i) { return i.getWidth() == 1334
                                                                              && drawnPixels (i, { 120, 210, 1184, 434 }) > 250000; },
                                           TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "quit-signal-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Fask fader bank after loading";

    // "V2 Fader" is on by default; one click turns it off.
    const juce::Rectangle<int> v2Toggle (1026, 164, 75, 24);
    const auto before = run.shot.getClippedImage (v2Toggle).createCopy();
    run.click (v2Toggle.getCentre());
    const bool toggled = run.waitForShot ([&] (const juce::Image& i) { return ! samePixels (i.getClippedImage (v2Toggle), before); },
                                          TestWaits::mustHappenMs);
    saveOnFailure (toggled, run.shot, "quit-signal-v2-not-toggled.png");
    ASSERT_TRUE (toggled) << "the V2 Fader toggle did not change";

    const juce::String choiceOff ("<VALUE name=\"PrefScale\" val=\"0\"/>");
    EXPECT_TRUE (waitFor ([&] { return run.settingsFile().loadFileAsString().contains (choiceOff); }, TestWaits::mustHappenMs))
        << "the choice is not written when it is made: " << run.settingsFile().loadFileAsString();

    ASSERT_TRUE (run.app->sendSignal (GetParam()));
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
    const auto settings = run.settingsFile().loadFileAsString();
    EXPECT_TRUE (settings.contains (choiceOff)) << "the settings file: " << settings;
}

INSTANTIATE_TEST_SUITE_P (Smoke, SmokeQuitSignal, ::testing::Values (SIGTERM, SIGHUP),
                          [] (const auto& info) { return std::string ("SIG") + sigabbrev_np (info.param); });

// A quit the system asks for while the program starts, before its window shows,
// ends it as any other does. The test holds the display from before the program
// starts until the signal has gone, so however fast the machine, the program can
// have no window by then: it must catch the signal before it opens one.
TEST (Smoke, AQuitSignalBeforeTheWindowShowsEndsWithCodeZero)
{
    for (const int signal : { SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (sigabbrev_np (signal));
        SmokeRun run ({}, {}, SmokeRun::Display::heldAtStart);
        const bool caught = waitFor ([&] { return run.app->catchesSignal (signal) || ! run.app->isRunning(); }, TestWaits::mustHappenMs)
                            && run.app->isRunning();
        EXPECT_EQ (run.x.findWindow ("Quenlow"), 0u) << "a window showed while the display was held";
        if (caught)
        {
            ASSERT_TRUE (run.app->sendSignal (signal));
        }
        run.x.releaseServer();
        ASSERT_TRUE (caught) << "the program does not catch the signal before it opens its window: " << run.app->howItEnded();
        EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
    }
}

// Started with a quit signal ignored, as nohup starts it with SIGHUP and a shell's
// background job with SIGINT, the program keeps it ignored: the signal leaves it
// running. SIGTERM still ends it as ever.
class SmokeSignalIgnoredAtStart : public ::testing::TestWithParam<int> {};

TEST_P (SmokeSignalIgnoredAtStart, StaysIgnored)
{
    const int ignored = GetParam();
    SmokeRun run ({}, { ignored });
    ASSERT_TRUE (run.readyOnStudioRack());
    ASSERT_TRUE (waitFor ([&] { return run.app->catchesSignal (SIGTERM); }, TestWaits::mustHappenMs)) << "SIGTERM is not caught";
    EXPECT_TRUE (run.app->ignoresSignal (ignored)) << "the signal is no longer ignored";

    ASSERT_TRUE (run.app->sendSignal (ignored));
    // The window still takes a click after the signal: a rack clicked changes.
    const auto before = drawnPixels (run.shot, bassRack);
    run.click (bassRack.getCentre());
    const bool clicked = run.waitForShot ([&] (const juce::Image& i) { return drawnPixels (i, bassRack) != before; }, TestWaits::mustHappenMs);
    saveOnFailure (clicked, run.shot, juce::String ("ignored-signal-") + sigabbrev_np (ignored) + ".png");
    EXPECT_TRUE (clicked) << "the window did not take a click after the signal";
    ASSERT_TRUE (run.app->isRunning()) << "the program: " << run.app->howItEnded();

    ASSERT_TRUE (run.app->sendSignal (SIGTERM));
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}

INSTANTIATE_TEST_SUITE_P (Smoke, SmokeSignalIgnoredAtStart, ::testing::Values (SIGHUP, SIGINT),
                          [] (const auto& info) { return std::string ("SIG") + sigabbrev_np (info.param); });

//==============================================================================
// The Tumo page: a store of the rack's primary Tumo; a recall in both views.

#ifndef QUENLOW_SMOKE_TUMO_STORE
 #error "QUENLOW_SMOKE_TUMO_STORE names a store file for the rack's primary Tumo"
#endif

TEST (Smoke, TumoRecallInBothViewsThenExit)
{
    SKIP_UNLESS_LARGE_VIEW_FITS();
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_TUMO_STORE, "tumo-load-dialog.png"));

    // The store pairs with the primary Tumo by itself and opens its page: the
    // panel fills the lower band (empty on the home page, left of where the Load
    // dialog was), and the big knob's place, where the home page has racks, is empty.
    const juce::Rectangle<int> bigKnob (520, 0, 400, 400);
    const auto regularPanel = [] (const juce::Image& i) { return i.getWidth() == 1334 && drawnPixels (i, { 140, 440, 740, 160 }) > 100000; };
    const bool pageOpen = run.waitForShot ([&] (const juce::Image& i) { return regularPanel (i) && drawnPixels (i, bigKnob) < 3000; }, TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "tumo-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Tumo page after loading";

    // Start: pans, levels and monitor pots differ from the store, so the big knob comes up.
    run.click (startButton);
    const bool recalling = run.waitForShot ([&] (const juce::Image& i) { return regularPanel (i) && drawnPixels (i, bigKnob) > 20000; }, TestWaits::mustHappenMs);
    run.saveShot ("tumo-recall-regular.png");
    ASSERT_TRUE (recalling) << "no big knob after Start";

    run.click (sizeButton);
    // Repainted all over: the panel fills the lower band, the big knob its place,
    // and right of it nothing is left of the regular view.
    const auto largeRecall = [] (const juce::Image& i)
    {
        return i.getWidth() == 2001 && drawnPixels (i, { 200, 660, 1700, 300 }) > 400000
               && drawnPixels (i, { 780, 0, 600, 600 }) > 100000 && drawnPixels (i, { 1400, 0, 600, 600 }) < 3000;
    };
    const bool large = run.waitForShot (largeRecall, TestWaits::mustHappenMs);
    run.saveShot ("tumo-recall-large.png");
    ASSERT_TRUE (large) << "no large view of the recall";
    EXPECT_EQ (run.shot.getHeight(), 999);

    EXPECT_TRUE (run.exitsFromLargeView());
}

//==============================================================================
// The longest legends of the Kovo and the Drel, the mapping dialog of the whole
// studio rack and the unit selector open on it.

#ifndef QUENLOW_SMOKE_STUDIO_STORE
 #error "QUENLOW_SMOKE_STUDIO_STORE names a store file for every unit of the studio rack"
#endif

namespace
{
/** Loads the store and starts a recall whose first differing pot has the longest
    legend of its model; the legend then reaches out of the box the page once had. */
::testing::AssertionResult longestLegendShown (SmokeRun& run, const juce::String& store, juce::Rectangle<int> beyondOldBox)
{
    if (! loadThroughDialog (run, store, "long-legend-load-dialog.png"))
        return ::testing::AssertionFailure() << "the store did not load";
    const bool pageOpen = run.waitForShot (regularKnobPanel, TestWaits::mustHappenMs);
    saveOnFailure (pageOpen, run.shot, "long-legend-after-load.png");
    if (! pageOpen)
        return ::testing::AssertionFailure() << "no page after loading";

    run.click (startButton);
    if (! run.waitForSettledShot ([&] (const juce::Image& i) { return bigKnobShown (i) && drawnPixels (i, beyondOldBox) > 40; },
                                  TestWaits::mustHappenMs))
        return ::testing::AssertionFailure() << "no legend beyond " << beyondOldBox.toString();
    return ::testing::AssertionSuccess();
}
}

TEST (Smoke, KovoLongestLegendInBothViews)
{
    SKIP_UNLESS_LARGE_VIEW_FITS();
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());

    // The store matches the emulated Kovo up to its compress threshold: "COMPRESS THRESHOLD".
    const auto shown = longestLegendShown (run, QUENLOW_SMOKE_KOVO_LONG_STORE, { 500, 490, 70, 35 });
    run.saveShot ("kovo-long-legend-regular.png");
    ASSERT_TRUE (shown);

    run.click (sizeButton);
    const bool large = run.waitForSettledShot ([] (const juce::Image& i)
    {
        return largeKnobRecall (i) && drawnPixels (i, { 795, 735, 70, 50 }) > 60;
    }, TestWaits::mustHappenMs);
    run.saveShot ("kovo-long-legend-large.png");
    ASSERT_TRUE (large) << "no large view of the longest legend";

    EXPECT_TRUE (run.exitsFromLargeView());
}

TEST (Smoke, DrelLongestLegend)
{
    SmokeRun run;
    ASSERT_TRUE (run.readyOnStudioRack());

    // The store matches the emulated Drel up to channel 1's low-mid gain: "CH1 LO MID GAIN".
    const auto shown = longestLegendShown (run, QUENLOW_SMOKE_DREL_LONG_STORE, { 560, 490, 30, 35 });
    run.saveShot ("drel-long-legend.png");
    ASSERT_TRUE (shown);

    run.click (exitButton);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}

TEST (Smoke, MappingDialogThenTheUnitSelectorOnTheStudioRack)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.readyOnStudioRack());
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_STUDIO_STORE, "studio-load-dialog.png"));

    // Two Pelms and two Pelm stores: the mapping dialog asks, its lines filled.
    const juce::String title ("Units And Recall Stores");
    unsigned long dialog = 0;
    juce::Image frame, previous;
    const bool shown = waitFor ([&]
    {
        dialog = x.findWindow (title);
        frame = dialog != 0 ? x.grab (dialog) : juce::Image();
        const bool settled = frame.getHeight() > 300 && samePixels (frame, previous);
        previous = frame.createCopy();
        return settled;
    }, TestWaits::mustHappenMs);
    saveOnFailure (shown, x.grab (run.window), "mapping-no-dialog.png");
    ASSERT_TRUE (shown) << "no mapping dialog";
    savePng (frame, run.outDir.getChildFile ("mapping-dialog.png"));

    // OK sits at the content's lower left; the content is 600 wide, at the window's
    // bottom, centred across it.
    const int border = (frame.getWidth() - 600) / 2;
    x.click (dialog, border + 82, frame.getHeight() - border - 18);
    ASSERT_TRUE (waitFor ([&] { return x.findWindow (title) == 0; }, TestWaits::mustHappenMs)) << "the dialog stays";

    // The first paired unit's page opens; its selector lists every paired unit.
    ASSERT_TRUE (run.waitForSettledShot (regularKnobPanel, TestWaits::mustHappenMs)) << "no page after the mapping";
    const auto before = run.shot.createCopy();
    run.click ({ 275, 12 });
    juce::Rectangle<int> list;
    const bool open = run.waitForSettledShot ([&] (const juce::Image& i)
    {
        list = newWhiteArea (before, i);
        return list.getHeight() > 150;
    }, TestWaits::mustHappenMs);
    run.saveShot ("unit-selector.png");
    ASSERT_TRUE (open) << "the selector's list did not open";

    // The list may not have the keyboard yet when the key comes: press it again
    // while the list stays (the page ignores Escape).
    const bool gone = repeatUntil ([&] { x.pressKey ("Escape"); },
                                   [&] { run.shot = x.grab (run.window); return newWhiteArea (before, run.shot).getHeight() < 50; },
                                   5000);
    saveOnFailure (gone, run.shot, "unit-selector-stays.png");
    ASSERT_TRUE (gone) << "the selector's list stays open";
    run.click (exitButton);
    EXPECT_TRUE (run.endsWithCodeZero (TestWaits::mustHappenMs));
}
