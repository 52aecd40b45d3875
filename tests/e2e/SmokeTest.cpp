// Starts the program as a process on the test display, looks at its home
// page in both views and closes it through the window's close button.

#include "TestDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "XSession.h"

#include <gtest/gtest.h>

#ifndef QUENLOW_SMOKE_EXECUTABLE
 #error "QUENLOW_SMOKE_EXECUTABLE names the program under test"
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
}

TEST (Smoke, HomePageInBothViewsThenCloseButton)
{
    prepareTestDisplay();
    auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::ChildProcess app;
    juce::StringArray command { QUENLOW_SMOKE_EXECUTABLE };
    for (const auto& arg : juce::StringArray::fromTokens (QUENLOW_SMOKE_ARGUMENTS, "|", ""))
        if (arg.isNotEmpty())
            command.add (arg);
    ASSERT_TRUE (app.start (command, 0));

    XSession x;
    ASSERT_TRUE (x.isOpen());

    unsigned long w = 0;
    ASSERT_TRUE (waitFor ([&] { return (w = x.findWindow ("Quenlow")) != 0; }, 10000));

    const auto outDir = juce::File::getCurrentWorkingDirectory();
    const juce::Rectangle<int> firstRack (190, 30, 234, 140);
    juce::Image shot;
    // Painted once the page background shows beside the rack grid.
    const auto painted = [&] { return shot.getPixelAt (1250, 20).getARGB() == 0xFFF3F3F3; };
    ASSERT_TRUE (waitFor ([&] { shot = x.grab (w); return shot.getWidth() == 1334 && painted(); }, 10000));
    const bool racksDrawn = waitFor ([&] { shot = x.grab (w); return drawnPixels (shot, firstRack) > 500; }, 5000);
    savePng (shot, outDir.getChildFile ("home-regular.png"));
    ASSERT_TRUE (racksDrawn) << "no rack button drawn in the regular view";
    EXPECT_EQ (shot.getHeight(), 666);

    x.click (w, 60, 350);   // the Size button
    const bool large = waitFor ([&] { shot = x.grab (w); return shot.getWidth() == 2001; }, 5000);
    if (! large)
        savePng (shot, outDir.getChildFile ("home-after-size.png"));
    ASSERT_TRUE (large) << "no large view";
    EXPECT_EQ (shot.getHeight(), 999);
    ASSERT_TRUE (waitFor ([&] { shot = x.grab (w); return drawnPixels (shot, { 285, 45, 351, 210 }) > 500; }, 5000))
        << "no rack button drawn in the large view";
    savePng (shot, outDir.getChildFile ("home-large.png"));

    x.sendClose (w);
    EXPECT_TRUE (app.waitForProcessToFinish (5000));
    EXPECT_EQ (app.getExitCode(), 0u);
    if (app.isRunning())
        app.kill();

    home.deleteRecursively();
}
