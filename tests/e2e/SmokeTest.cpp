// Starts the program as a process on the test display and drives it as a user
// would: its home page in both views and the close button; loading a store
// through the Load dialog, each unit page's recall in both views and Exit; the
// firmware update's progress; the rack menu of a Pelm and a rename through it.

#include "TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "HexText.h"
#include "XSession.h"

#include <gtest/gtest.h>

#include <cstring>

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

void saveOnFailure (bool ok, const juce::Image& image, const juce::String& name)
{
    if (! ok)
        savePng (image, juce::File::getCurrentWorkingDirectory().getChildFile (name));
}

/** The program under test with a fresh home folder, and its main window. */
class SmokeRun
{
public:
    /** Runs the program on the default rack, or with the arguments given. */
    explicit SmokeRun (juce::StringArray arguments = {})
    {
        prepareTestDisplay();
        home = juce::File::createTempFile ("home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        juce::StringArray command { QUENLOW_SMOKE_EXECUTABLE };
        if (arguments.isEmpty())
            arguments = juce::StringArray::fromTokens (QUENLOW_SMOKE_ARGUMENTS, "|", "");
        for (const auto& arg : arguments)
            if (arg.isNotEmpty())
                command.add (arg);
        started = app.start (command, 0);
    }

    ~SmokeRun()
    {
        if (app.isRunning())
            app.kill();
        home.deleteRecursively();
    }

    /** Waits for the main window and its first full paint. The window is kept by
        id: its title changes once a file is loaded. */
    bool waitForMainWindow()
    {
        if (! started || ! x.isOpen() || ! waitFor ([&] { return (window = x.findWindow ("Quenlow")) != 0; }, 10000))
            return false;
        // Painted once the page background shows beside the rack grid.
        return waitFor ([&] { shot = x.grab (window); return shot.getWidth() == 1334
                                                          && shot.getPixelAt (1250, 20).getARGB() == 0xFFF3F3F3; }, 10000);
    }

    /** Grabs the window until the condition on the picture holds. */
    bool waitForShot (std::function<bool (const juce::Image&)> condition, int timeoutMs)
    {
        return waitFor ([&] { shot = x.grab (window); return condition (shot); }, timeoutMs);
    }

    bool endsWithCodeZero (int timeoutMs)
    {
        return app.waitForProcessToFinish (timeoutMs) && app.getExitCode() == 0u;
    }

    XSession x;
    juce::ChildProcess app;
    unsigned long window = 0;
    juce::Image shot;
    const juce::File outDir = juce::File::getCurrentWorkingDirectory();

private:
    juce::File home;
    bool started = false;
};
}

TEST (Smoke, HomePageInBothViewsThenCloseButton)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;

    const juce::Rectangle<int> firstRack (190, 30, 234, 140);
    const bool racksDrawn = run.waitForShot ([&] (const juce::Image& i) { return drawnPixels (i, firstRack) > 500; }, 15000);
    savePng (run.shot, run.outDir.getChildFile ("home-regular.png"));
    ASSERT_TRUE (racksDrawn) << "no rack button drawn in the regular view";
    EXPECT_EQ (run.shot.getHeight(), 666);

    x.click (w, 60, 350);   // the Size button
    const bool large = run.waitForShot ([] (const juce::Image& i) { return i.getWidth() == 2001; }, 5000);
    saveOnFailure (large, run.shot, "home-after-size.png");
    ASSERT_TRUE (large) << "no large view";
    EXPECT_EQ (run.shot.getHeight(), 999);
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 285, 45, 351, 210 }) > 500; }, 5000))
        << "no rack button drawn in the large view";
    savePng (run.shot, run.outDir.getChildFile ("home-large.png"));
    // The window, centred in the regular view, grew on the display: its far corner shows
    // the page, not the black of a part off the screen.
    EXPECT_EQ (run.shot.getPixelAt (1995, 995).getARGB(), 0xFFF3F3F3u) << "the large view runs off the display";

    x.sendClose (w);
    EXPECT_TRUE (run.endsWithCodeZero (5000));
}

TEST (Smoke, KovoRecallInBothViewsThenExit)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    x.move (w, 0, 0);   // room for the whole large view on the screen
    // The last of the rack's eight units is shown: the scan is through.
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 916, 180, 234, 140 }) > 500; }, 20000));

    // Load: type the store's full path into the file chooser's file name box.
    x.click (w, 60, 150);
    const juce::String dialogTitle ("Load - browse to load a file (.xml or old .txt format)");
    unsigned long dialog = 0;
    juce::Image dialogShot;
    // Painted once the file name box (its bottom row) stands out from the dialog.
    const auto boxPoint = [] (const juce::Image& i) { return juce::Point<int> (i.getWidth() / 2, i.getHeight() - 63); };
    const bool dialogShown = waitFor ([&]
    {
        dialog = x.findWindow (dialogTitle);
        dialogShot = dialog != 0 ? x.grab (dialog) : juce::Image();
        if (dialogShot.getHeight() < 100)
            return false;
        const auto p = boxPoint (dialogShot);
        return dialogShot.getPixelAt (p.x, p.y) != dialogShot.getPixelAt (5, p.y);
    }, 15000);
    saveOnFailure (dialogShown, x.grab (w), "kovo-no-load-dialog.png");
    ASSERT_TRUE (dialogShown) << "no Load dialog";
    const auto p = boxPoint (dialogShot);
    x.click (dialog, p.x, p.y);
    x.pressKey ("a", true);
    x.type (QUENLOW_SMOKE_KOVO_STORE);
    // The first Return takes the path in (folder and name), the second opens the file.
    // Both go in at once: the dialog handles them in order, and no Return is left
    // over for the main window, where it would press a focused button.
    x.pressKey ("Return");
    x.pressKey ("Return");
    const bool dialogGone = waitFor ([&] { return x.findWindow (dialogTitle) == 0; }, 15000);
    if (! dialogGone)
        savePng (x.grab (dialog), run.outDir.getChildFile ("kovo-load-dialog.png"));
    ASSERT_TRUE (dialogGone) << "the Load dialog stays";

    // One Kovo and one Kovo store pair by themselves and open the Kovo page.
    const auto regularPanel = [] (const juce::Image& i) { return i.getWidth() == 1334 && drawnPixels (i, { 140, 560, 1100, 60 }) > 30000; };
    const bool pageOpen = run.waitForShot (regularPanel, 15000);
    saveOnFailure (pageOpen, run.shot, "kovo-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Kovo page after loading";

    // Start: the emulated Kovo's pots differ from the store, so the big knob comes up.
    x.click (w, 60, 50);
    const bool recalling = run.waitForShot ([&] (const juce::Image& i) { return regularPanel (i) && drawnPixels (i, { 520, 0, 400, 400 }) > 20000; }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("kovo-recall-regular.png"));
    ASSERT_TRUE (recalling) << "no big knob after Start";
    EXPECT_EQ (run.shot.getHeight(), 666);

    x.click (w, 60, 350);   // Size
    const bool large = run.waitForShot ([] (const juce::Image& i)
    {
        return i.getWidth() == 2001 && drawnPixels (i, { 210, 840, 1650, 90 }) > 45000
               && drawnPixels (i, { 780, 0, 600, 600 }) > 45000;
    }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("kovo-recall-large.png"));
    ASSERT_TRUE (large) << "no large view of the recall";
    EXPECT_EQ (run.shot.getHeight(), 999);

    x.click (w, 90, 675);   // Exit, in the large view's side column
    EXPECT_TRUE (run.endsWithCodeZero (10000));
}

TEST (Smoke, FirmwareUpdateProgress)
{
    // A rack of one Kovo, and a firmware file for it of 100 records (about 10 s of upload).
    const auto folder = juce::File::createTempFile ("firmware");
    folder.createDirectory();
    const auto rack = folder.getChildFile ("one.rack");
    rack.replaceWithText ("Kovo Comp\n");
    const auto hex = folder.getChildFile ("down_Kovo_5.hex");
    hex.replaceWithText (HexText::image (0x1100, HexText::pattern (1600)));

    SmokeRun run (juce::StringArray (rack.getFullPathName()));
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 190, 30, 234, 140 }) > 500; }, 20000));

    // Presses the OK or Yes button of the next "Firmware Update" dialog whose content
    // has the given size; okX and okY are the button's centre in the content, which
    // sits at the window's top, centred across it.
    const auto answerDialog = [&] (int width, int height, int okX, int okY, const char* what)
    {
        unsigned long dialog = 0;
        juce::Image frame;
        const bool shown = waitFor ([&] { dialog = x.findWindow ("Firmware Update");
                                          frame = dialog != 0 ? x.grab (dialog) : juce::Image();
                                          return frame.getHeight() >= height && frame.getHeight() <= height + 40; }, 20000);
        saveOnFailure (shown, x.grab (w), juce::String ("firmware-no-dialog-") + what + ".png");
        if (! shown)
            return false;
        const int border = (frame.getWidth() - width) / 2;
        x.click (dialog, border + okX, border + okY);
        return waitFor ([&] { return x.findWindow ("Firmware Update") != dialog; }, 10000);
    };

    x.click (w, 410, 638);   // "Firmware Update"
    ASSERT_TRUE (answerDialog (450, 180, 181, 156, "first-question"));

    // The file dialog: the file's full path into its file name box.
    const juce::String chooserTitle ("Select The .hex Firmware File For Your Unit");
    unsigned long chooser = 0;
    juce::Image chooserShot;
    const auto boxPoint = [] (const juce::Image& i) { return juce::Point<int> (i.getWidth() / 2, i.getHeight() - 63); };
    const bool chooserShown = waitFor ([&]
    {
        chooser = x.findWindow (chooserTitle);
        chooserShot = chooser != 0 ? x.grab (chooser) : juce::Image();
        if (chooserShot.getHeight() < 100)
            return false;
        const auto p = boxPoint (chooserShot);
        return chooserShot.getPixelAt (p.x, p.y) != chooserShot.getPixelAt (5, p.y);
    }, 15000);
    saveOnFailure (chooserShown, x.grab (w), "firmware-no-file-dialog.png");
    ASSERT_TRUE (chooserShown) << "no firmware file dialog";
    const auto p = boxPoint (chooserShot);
    x.click (chooser, p.x, p.y);
    x.pressKey ("a", true);
    x.type (hex.getFullPathName());
    x.pressKey ("Return");
    x.pressKey ("Return");
    ASSERT_TRUE (waitFor ([&] { return x.findWindow (chooserTitle) == 0; }, 15000)) << "the file dialog stays";

    ASSERT_TRUE (answerDialog (450, 320, 181, 268, "picture-question"));
    ASSERT_TRUE (answerDialog (450, 180, 181, 156, "brick-question"));

    // The unit restarts (4 s), erases (4 s), then the upload runs in its own window.
    unsigned long progress = 0;
    ASSERT_TRUE (waitFor ([&] { return (progress = x.findWindow ("Updating Firmware")) != 0; }, 30000)) << "no upload window";
    juce::Thread::sleep (3000);   // a third of the way
    const auto shot = x.grab (w);
    savePng (shot, run.outDir.getChildFile ("firmware-progress.png"));
    const auto bar = x.grab (progress);
    EXPECT_EQ (bar.getPixelAt (3, bar.getHeight() / 2).getARGB(), 0xFF8B0000u) << "the window's dark red";

    // The closing message, then Exit.
    ASSERT_TRUE (answerDialog (350, 180, 175, 156, "power-cycle"));
    x.click (w, 60, 450);
    EXPECT_TRUE (run.endsWithCodeZero (10000));
    folder.deleteRecursively();
}

//==============================================================================
// The Fask page: a store of the rack's primary Fask loaded through the Load
// dialog opens the page; a recall in both views, then Exit.

#ifndef QUENLOW_SMOKE_FASK_STORE
 #error "QUENLOW_SMOKE_FASK_STORE names a store file for the rack's primary Fask"
#endif

namespace
{
/** Types the store's full path into the Load dialog's file name box and opens it. */
bool loadThroughDialog (SmokeRun& run, const char* storePath, const juce::String& failurePicture)
{
    auto& x = run.x;
    x.click (run.window, 60, 150);
    const juce::String dialogTitle ("Load - browse to load a file (.xml or old .txt format)");
    unsigned long dialog = 0;
    juce::Image dialogShot;
    const auto boxPoint = [] (const juce::Image& i) { return juce::Point<int> (i.getWidth() / 2, i.getHeight() - 63); };
    const bool shown = waitFor ([&]
    {
        dialog = x.findWindow (dialogTitle);
        dialogShot = dialog != 0 ? x.grab (dialog) : juce::Image();
        if (dialogShot.getHeight() < 100)
            return false;
        const auto p = boxPoint (dialogShot);
        return dialogShot.getPixelAt (p.x, p.y) != dialogShot.getPixelAt (5, p.y);
    }, 15000);
    saveOnFailure (shown, x.grab (run.window), failurePicture);
    if (! shown)
        return false;

    const auto p = boxPoint (dialogShot);
    x.click (dialog, p.x, p.y);
    x.pressKey ("a", true);
    x.type (storePath);
    x.pressKey ("Return");
    x.pressKey ("Return");
    return waitFor ([&] { return x.findWindow (dialogTitle) == 0; }, 15000);
}
}

TEST (Smoke, FaskRecallInBothViewsThenExit)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    x.move (w, 0, 0);
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 916, 180, 234, 140 }) > 500; }, 20000));
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_FASK_STORE, "fask-no-load-dialog.png")) << "no Load";

    // The store pairs with the primary Fask, whose page shows the fader bank live.
    const juce::Rectangle<int> regularBank (120, 210, 1184, 434);
    const auto bankDrawn = [&] (const juce::Image& i) { return i.getWidth() == 1334 && drawnPixels (i, regularBank) > 250000; };
    const bool pageOpen = run.waitForShot (bankDrawn, 15000);
    saveOnFailure (pageOpen, run.shot, "fask-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Fask fader bank after loading";

    // Start: the first refresh sends the stored direct outputs, and channel 2's
    // POST button turns from grey to green once the unit reports them.
    const juce::Point<int> post2 (214 + 49 + 6, 118 + 34);
    const auto before = run.shot.getPixelAt (post2.x, post2.y);
    x.click (w, 60, 50);
    const bool recalling = run.waitForShot ([&] (const juce::Image& i) { return bankDrawn (i) && i.getPixelAt (post2.x, post2.y) != before; }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("fask-recall-regular.png"));
    ASSERT_TRUE (recalling) << "the recall did not send the stored direct outputs";

    x.click (w, 60, 350);   // Size
    // The large bank drawn, its toggles right of the regular width, and nothing
    // left of the regular bank's corner.
    const bool large = run.waitForShot ([] (const juce::Image& i)
    {
        return i.getWidth() == 2001 && drawnPixels (i, { 180, 315, 1776, 651 }) > 560000
               && drawnPixels (i, { 1536, 136, 390, 36 }) > 2000 && drawnPixels (i, { 125, 215, 40, 40 }) == 0;
    }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("fask-recall-large.png"));
    ASSERT_TRUE (large) << "no large view of the fader bank";
    EXPECT_EQ (run.shot.getHeight(), 999);

    x.click (w, 90, 675);   // Exit
    EXPECT_TRUE (run.endsWithCodeZero (10000));
}

//==============================================================================
// The Drel page: one Drel and one Drel store pair by themselves; a recall in both views.

#ifndef QUENLOW_SMOKE_DREL_STORE
 #error "QUENLOW_SMOKE_DREL_STORE names a store file for the rack's Drel"
#endif

TEST (Smoke, DrelRecallInBothViewsThenExit)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    x.move (w, 0, 0);   // room for the whole large view on the screen
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 916, 180, 234, 140 }) > 500; }, 20000));

    // One Drel and one Drel store pair by themselves and open the Drel page.
    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_DREL_STORE, "drel-load-dialog.png")) << "no Load";
    const auto regularPanel = [] (const juce::Image& i) { return i.getWidth() == 1334 && drawnPixels (i, { 140, 560, 1100, 60 }) > 30000; };
    const bool pageOpen = run.waitForShot (regularPanel, 15000);
    saveOnFailure (pageOpen, run.shot, "drel-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Drel page after loading";

    // Start: two of the emulated Drel's pots differ from the store, so the big knob comes up.
    x.click (w, 60, 50);
    const bool recalling = run.waitForShot ([&] (const juce::Image& i) { return regularPanel (i) && drawnPixels (i, { 520, 0, 400, 400 }) > 20000; }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("drel-recall-regular.png"));
    ASSERT_TRUE (recalling) << "no big knob after Start";

    x.click (w, 60, 350);   // Size
    // Until the page has repainted at its new size, the window's new area is black.
    const auto background = [] (const juce::Image& i, int px, int py) { return i.getPixelAt (px, py).getARGB() == 0xFFF3F3F3; };
    const bool large = run.waitForShot ([&] (const juce::Image& i)
    {
        return i.getWidth() == 2001 && background (i, 1600, 300) && background (i, 1000, 700)
               && drawnPixels (i, { 210, 840, 1650, 90 }) > 45000 && drawnPixels (i, { 780, 0, 600, 600 }) > 45000;
    }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("drel-recall-large.png"));
    ASSERT_TRUE (large) << "no large view of the recall";

    x.click (w, 90, 675);   // Exit, in the large view's side column
    EXPECT_TRUE (run.endsWithCodeZero (10000));
}

//==============================================================================
// The Pelm page: the rack's Vox alone pairs with the store; a recall in both views.

#ifndef QUENLOW_SMOKE_PELM_STORE
 #error "QUENLOW_SMOKE_PELM_STORE names a store file for the rack's Pelm Vox"
#endif

namespace
{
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

/** Waits until the condition holds on a picture that no longer changes: a resize
    repaints in parts, and a picture taken halfway shows both sizes at once. */
bool waitForSettledShot (SmokeRun& run, std::function<bool (const juce::Image&)> condition, int timeoutMs)
{
    juce::Image previous;
    return waitFor ([&]
    {
        run.shot = run.x.grab (run.window);
        const bool settled = condition (run.shot) && samePixels (run.shot, previous);
        previous = run.shot.createCopy();
        if (! settled)
            juce::Thread::sleep (250);
        return settled;
    }, timeoutMs);
}
}

TEST (Smoke, PelmRecallInBothViewsThenExit)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    x.move (w, 0, 0);
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 916, 180, 234, 140 }) > 500; }, 20000));

    // The rack holds two Pelms (Bass, then Vox); with Bass excluded the store pairs with Vox alone.
    const juce::Rectangle<int> bass (432, 180, 234, 140);
    const auto before = drawnPixels (run.shot, bass);
    x.click (w, bass.getCentreX(), bass.getCentreY());
    const bool excluded = run.waitForShot ([&] (const juce::Image& i) { return drawnPixels (i, bass) != before; }, 5000);
    saveOnFailure (excluded, run.shot, "pelm-no-exclusion.png");
    ASSERT_TRUE (excluded) << "the Bass rack did not change when clicked";

    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_PELM_STORE, "pelm-no-load-dialog.png")) << "no Load";

    const auto regularPanel = [] (const juce::Image& i) { return i.getWidth() == 1334 && drawnPixels (i, { 140, 560, 1100, 60 }) > 30000; };
    const bool pageOpen = run.waitForShot (regularPanel, 15000);
    saveOnFailure (pageOpen, run.shot, "pelm-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Pelm page after loading";

    // Start: the unit's input gain differs from the store, so the big knob comes up.
    x.click (w, 60, 50);
    const bool recalling = waitForSettledShot (run, [&] (const juce::Image& i) { return regularPanel (i) && drawnPixels (i, { 520, 0, 400, 400 }) > 20000; }, 15000);
    savePng (run.shot, run.outDir.getChildFile ("pelm-recall-regular.png"));
    ASSERT_TRUE (recalling) << "no big knob after Start";

    x.click (w, 60, 350);   // Size
    const bool large = waitForSettledShot (run, [] (const juce::Image& i)
    {
        return i.getWidth() == 2001 && drawnPixels (i, { 210, 840, 1650, 90 }) > 45000
               && drawnPixels (i, { 780, 0, 600, 600 }) > 45000;
    }, 15000);
    savePng (run.shot, run.outDir.getChildFile ("pelm-recall-large.png"));
    ASSERT_TRUE (large) << "no large view of the recall";

    x.click (w, 90, 675);   // Exit
    EXPECT_TRUE (run.endsWithCodeZero (10000));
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
}

TEST (Smoke, RackMenuOnAPelmThenRename)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    // The last of the rack's eight units is shown: the scan is through.
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 916, 180, 234, 140 }) > 500; }, 20000));
    juce::Thread::sleep (500);   // the hold-off after the scan
    const auto before = x.grab (w);

    // The sixth rack is the first Pelm of the studio rack ("Bass").
    const juce::Rectangle<int> pelmRack (432, 180, 234, 140);
    x.rightClick (w, pelmRack.getCentreX(), pelmRack.getCentreY());
    juce::Rectangle<int> menu;
    const bool menuShown = run.waitForShot ([&] (const juce::Image& i)
    {
        menu = newWhiteArea (before, i);
        return menu.getWidth() > 60 && menu.getHeight() > 60;
    }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("rack-menu.png"));
    ASSERT_TRUE (menuShown) << "no rack menu";

    // A Pelm's menu has five items; the second renames.
    juce::Thread::sleep (300);
    x.click (w, menu.getX() + 30, menu.getY() + menu.getHeight() * 3 / 10);
    unsigned long dialog = 0;
    ASSERT_TRUE (waitFor ([&] { return (dialog = x.findWindow ("Unit Rename")) != 0; }, 10000)) << "no rename dialog";
    juce::Thread::sleep (300);
    x.click (dialog, 100, 52);   // into the name entry, so that the window has the keyboard
    x.type ("Keys 1");
    juce::Thread::sleep (300);
    const bool typed = run.waitForShot ([&] (const juce::Image& i) { return differingPixels (before, i, pelmRack.expanded (200)) > 2000; }, 5000);
    savePng (run.shot, run.outDir.getChildFile ("rename.png"));
    ASSERT_TRUE (typed);

    const auto dialogShot = x.grab (dialog);
    x.click (dialog, dialogShot.getWidth() / 2 - 84 + 28, 96 + 12);   // OK
    ASSERT_TRUE (waitFor ([&] { return x.findWindow ("Unit Rename") == 0; }, 10000)) << "the rename dialog stays";

    // The rack button shows the new name in place of the old one, once the
    // dialog's place is painted over again.
    const juce::Rectangle<int> nameLine (432, 262, 234, 36), underDialog (600, 330, 150, 50);
    const bool renamed = run.waitForShot ([&] (const juce::Image& i)
    {
        return differingPixels (before, i, underDialog) == 0 && differingPixels (before, i, nameLine) > 50;
    }, 10000);
    saveOnFailure (renamed, run.shot, "rename-not-shown.png");
    EXPECT_TRUE (renamed) << "the rack still shows the old name";

    x.sendClose (w);
    EXPECT_TRUE (run.endsWithCodeZero (10000));
}

//==============================================================================
// The Tumo page: a store of the rack's primary Tumo; a recall in both views.

#ifndef QUENLOW_SMOKE_TUMO_STORE
 #error "QUENLOW_SMOKE_TUMO_STORE names a store file for the rack's primary Tumo"
#endif

TEST (Smoke, TumoRecallInBothViewsThenExit)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    x.move (w, 0, 0);
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 916, 180, 234, 140 }) > 500; }, 20000));

    ASSERT_TRUE (loadThroughDialog (run, QUENLOW_SMOKE_TUMO_STORE, "tumo-no-load-dialog.png")) << "no Load";

    // The store pairs with the primary Tumo by itself and opens its page: the
    // panel fills the lower band (empty on the home page, left of where the Load
    // dialog was), and the big knob's place, where the home page has racks, is empty.
    const juce::Rectangle<int> bigKnob (520, 0, 400, 400);
    const auto regularPanel = [] (const juce::Image& i) { return i.getWidth() == 1334 && drawnPixels (i, { 140, 440, 740, 160 }) > 100000; };
    const bool pageOpen = run.waitForShot ([&] (const juce::Image& i) { return regularPanel (i) && drawnPixels (i, bigKnob) < 3000; }, 15000);
    saveOnFailure (pageOpen, run.shot, "tumo-after-load.png");
    ASSERT_TRUE (pageOpen) << "no Tumo page after loading";

    // Start: pans, levels and monitor pots differ from the store, so the big knob comes up.
    x.click (w, 60, 50);
    const bool recalling = run.waitForShot ([&] (const juce::Image& i) { return regularPanel (i) && drawnPixels (i, bigKnob) > 20000; }, 10000);
    savePng (run.shot, run.outDir.getChildFile ("tumo-recall-regular.png"));
    ASSERT_TRUE (recalling) << "no big knob after Start";

    x.click (w, 60, 350);   // Size
    // Repainted all over: the panel fills the lower band, the big knob its place,
    // and right of it nothing is left of the regular view.
    const auto largeRecall = [] (const juce::Image& i)
    {
        return i.getWidth() == 2001 && drawnPixels (i, { 200, 660, 1700, 300 }) > 400000
               && drawnPixels (i, { 780, 0, 600, 600 }) > 100000 && drawnPixels (i, { 1400, 0, 600, 600 }) < 3000;
    };
    const bool large = run.waitForShot (largeRecall, 10000);
    savePng (run.shot, run.outDir.getChildFile ("tumo-recall-large.png"));
    ASSERT_TRUE (large) << "no large view of the recall";
    EXPECT_EQ (run.shot.getHeight(), 999);

    x.click (w, 90, 675);   // Exit
    EXPECT_TRUE (run.endsWithCodeZero (10000));
}
