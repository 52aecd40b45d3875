#pragma once

#include "FileChoosers.h"

#include <deque>

/** Answers the program's file dialogs from a queue: each dialog takes the next
    file (an empty File cancels it) and records its title and starting place. */
class ScriptedFileChoosers : public FileChoosers
{
public:
    struct Asked { bool save; juce::String title; juce::File initial; juce::String patterns; };

    std::deque<juce::File> answers;
    std::vector<Asked> asked;

    juce::File chooseFileToSave (const juce::String& title, const juce::File& initial,
                                 const juce::String& patterns) override
    {
        return next ({ true, title, initial, patterns });
    }

    juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                 const juce::String& patterns) override
    {
        return next ({ false, title, initial, patterns });
    }

private:
    juce::File next (Asked a)
    {
        asked.push_back (a);
        if (answers.empty())
            return {};
        auto f = answers.front();
        answers.pop_front();
        return f;
    }
};
