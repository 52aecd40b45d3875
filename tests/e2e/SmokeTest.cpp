// Starts the program as a process on the test display and drives it as a user
// would: its home page in both views and the close button; loading a store
// through the Load dialog, a Kovo recall in both views and Exit.

#include "TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "XSession.h"

#include <gtest/gtest.h>

#ifndef QUENLOW_SMOKE_EXECUTABLE
 #error "QUENLOW_SMOKE_EXECUTABLE names the program under test"
#endif
#ifndef QUENLOW_SMOKE_KOVO_STORE
 #error "QUENLOW_SMOKE_KOVO_STORE names a store file for the rack's Kovo"
#endif
#ifndef QUENLOW_SMOKE_TUMO_STORE
 #error "QUENLOW_SMOKE_TUMO_STORE names a store file for the rack's primary Tumo"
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
    SmokeRun()
    {
        prepareTestDisplay();
        home = juce::File::createTempFile ("home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        juce::StringArray command { QUENLOW_SMOKE_EXECUTABLE };
        for (const auto& arg : juce::StringArray::fromTokens (QUENLOW_SMOKE_ARGUMENTS, "|", ""))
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

TEST (Smoke, TumoRecallInBothViewsThenExit)
{
    SmokeRun run;
    auto& x = run.x;
    ASSERT_TRUE (run.waitForMainWindow());
    const auto w = run.window;
    x.move (w, 0, 0);
    ASSERT_TRUE (run.waitForShot ([] (const juce::Image& i) { return drawnPixels (i, { 916, 180, 234, 140 }) > 500; }, 20000));

    x.click (w, 60, 150);   // Load
    const juce::String dialogTitle ("Load - browse to load a file (.xml or old .txt format)");
    unsigned long dialog = 0;
    juce::Image dialogShot;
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
    saveOnFailure (dialogShown, x.grab (w), "tumo-no-load-dialog.png");
    ASSERT_TRUE (dialogShown) << "no Load dialog";
    const auto p = boxPoint (dialogShot);
    x.click (dialog, p.x, p.y);
    x.pressKey ("a", true);
    x.type (QUENLOW_SMOKE_TUMO_STORE);
    x.pressKey ("Return");
    x.pressKey ("Return");
    ASSERT_TRUE (waitFor ([&] { return x.findWindow (dialogTitle) == 0; }, 15000)) << "the Load dialog stays";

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
