#include "QuenlowApplication.h"
#include "QuenlowTestFixture.h"

TEST (MainWindowPlacement, KeptWithinMovesTheWindowAsLittleAsNeeded)
{
    const juce::Rectangle<int> area (0, 0, 2400, 1400);
    struct Case
    {
        juce::Rectangle<int> window, kept;
    };
    const Case cases[] = {
        { { 533, 367, 2001, 999 }, { 399, 367, 2001, 999 } },     // off the right edge only
        { { 900, 700, 2001, 999 }, { 399, 401, 2001, 999 } },     // off the right and bottom
        { { -40, -10, 1334, 666 }, { 0, 0, 1334, 666 } },         // off the top-left
        { { 100, 100, 1334, 666 }, { 100, 100, 1334, 666 } },     // already inside: stays
        { { 300, 200, 2600, 1500 }, { 0, 0, 2600, 1500 } },       // larger than the area: its top-left
    };
    for (auto& c : cases)
        EXPECT_EQ (QuenlowApplication::MainWindow::keptWithin (c.window, area), c.kept) << c.window.toString();

    // On a second display to the right, the window stays on that display.
    const juce::Rectangle<int> right (2400, 0, 2560, 1080);
    EXPECT_EQ (QuenlowApplication::MainWindow::keptWithin ({ 3000, 100, 2001, 999 }, right),
               juce::Rectangle<int> (2959, 81, 2001, 999));
}

namespace
{
class MainWindowOnDisplay : public QuenlowFixture
{
protected:
    juce::Rectangle<int> displayArea() const
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    static juce::Rectangle<int> outerBounds (juce::Component& window)
    {
        auto* peer = window.getPeer();
        auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
        return frame ? frame->addedTo (window.getScreenBounds()) : window.getScreenBounds();
    }
};
}

TEST_F (MainWindowOnDisplay, LargeViewGrownNearTheEdgeStaysOnTheDisplay)
{
    const auto area = displayArea();
    if (area.getWidth() < 2100 || area.getHeight() < 1100)
        GTEST_SKIP() << "the display is too small for the large view";

    QuenlowApplication::MainWindow window ("Quenlow");
    auto& main = window.getMainComponent();
    ASSERT_EQ (main.getWidth(), 1334);

    // Regular view close to the bottom-right corner, as a user may leave it.
    window.setTopLeftPosition (area.getRight() - 1334 - 20, area.getBottom() - 666 - 40);
    pumpMessages (50);
    main.toggleViewSize();
    pumpMessages (50);
    ASSERT_EQ (main.getWidth(), 2001);
    EXPECT_TRUE (area.contains (outerBounds (window))) << outerBounds (window).toString();

    // Back to the regular view: the window does not jump elsewhere.
    const auto topLeft = window.getScreenPosition();
    main.toggleViewSize();
    pumpMessages (50);
    EXPECT_EQ (main.getWidth(), 1334);
    EXPECT_EQ (window.getScreenPosition(), topLeft);
}

TEST_F (MainWindowOnDisplay, LargeViewWithRoomKeepsItsTopLeftCorner)
{
    const auto area = displayArea();
    if (area.getWidth() < 2100 || area.getHeight() < 1100)
        GTEST_SKIP() << "the display is too small for the large view";

    QuenlowApplication::MainWindow window ("Quenlow");
    window.setTopLeftPosition (area.getX() + 30, area.getY() + 30);
    pumpMessages (50);
    const auto topLeft = window.getScreenPosition();
    window.getMainComponent().toggleViewSize();
    pumpMessages (50);
    EXPECT_EQ (window.getScreenPosition(), topLeft);
}
