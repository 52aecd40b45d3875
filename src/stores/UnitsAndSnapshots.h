#pragma once

#include "MappingRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

/** Content of the "Units And Recall Stores" dialog: the included units on the
    left, the stored units on the right, one pair of rows per line. The user
    moves unmatched rows up and down and matches a unit with the store on its
    line; OK hands both row lists back. The component holds no unit object. */
class UnitsAndSnapshots : public juce::Component,
                          public juce::Button::Listener
{
public:
    static constexpr int okResult = 1234;
    static constexpr int cancelResult = 0;

    UnitsAndSnapshots();
    ~UnitsAndSnapshots() override;

    /** Builds the rows, shows them and sizes the component. On OK the unit rows
        are copied to unitMap and the store rows to storeMap. */
    void fill (const std::vector<PairingUnit>& units, const std::vector<const Outboard*>& stores,
               std::vector<MappingEntry>& unitMap, std::vector<MappingEntry>& storeMap);

    /** Shows the content modally in the framework's dialog window (not owned by it),
        centred on the given component; returns okResult or cancelResult. */
    static int runDialog (UnitsAndSnapshots& content, juce::Component* centreAround);

    void paint (juce::Graphics&) override;
    void resized() override {}
    void buttonClicked (juce::Button*) override;

    void matchClicked (int line);
    void moveUnitUp (int line);
    void moveUnitDown (int line);
    void moveStoreUp (int line);
    void moveStoreDown (int line);
    void updateArrows();

    bool unitCanMoveUp (int line) const    { return m_Rows.unitCanMoveUp (line); }
    bool unitCanMoveDown (int line) const  { return m_Rows.unitCanMoveDown (line); }
    bool storeCanMoveUp (int line) const   { return m_Rows.storeCanMoveUp (line); }
    bool storeCanMoveDown (int line) const { return m_Rows.storeCanMoveDown (line); }

    const MappingRows& rows() const noexcept { return m_Rows; }

private:
    /** The seven widgets of one line. */
    struct Line
    {
        juce::Label* unitLabel = nullptr;
        juce::Label* storeLabel = nullptr;
        juce::TextButton* unitUp = nullptr;
        juce::TextButton* unitDown = nullptr;
        juce::TextButton* storeUp = nullptr;
        juce::TextButton* storeDown = nullptr;
        juce::TextButton* match = nullptr;
    };

    juce::Label* addLabel (const juce::String& name, juce::Rectangle<int> bounds, float height, juce::Justification);
    juce::TextButton* addButton (const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds);
    static void showMatched (juce::Label& label, bool matched);
    void finishMove (int line, int target, juce::TextButton* Line::* arrow, juce::Label* Line::* label);
    void endDialog (int result);

    MappingRows m_Rows;
    std::vector<MappingEntry>* m_UnitMap = nullptr;
    std::vector<MappingEntry>* m_StoreMap = nullptr;

    juce::OwnedArray<juce::Component> m_Widgets;
    std::array<Line, MappingRows::maxLines> m_Lines;
    juce::TextButton* m_Ok = nullptr;
    juce::TextButton* m_Cancel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitsAndSnapshots)
};
