#pragma once

#include "DialogAnswerer.h"
#include "Quenlow.h"
#include "ScriptedFileChoosers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

/** A GUI test with the framework running, a private settings folder and a
    dialog answerer; the main component is made on demand. */
class QuenlowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings live under the home folder; every test gets its own.
        configHome = juce::File::createTempFile ("home");
        configHome.createDirectory();
        setenv ("HOME", configHome.getFullPathName().toRawUTF8(), 1);
        answerer = std::make_unique<DialogAnswerer>();
    }

    void TearDown() override
    {
        main.reset();
        answerer.reset();
        pumpMessages (20);
        configHome.deleteRecursively();
    }

    /** The main component, its file dialogs answered by fileChoosers. */
    Quenlow& makeMain()
    {
        main = std::make_unique<Quenlow> (&closeFlag);
        auto scripted = std::make_unique<ScriptedFileChoosers>();
        fileChoosers = scripted.get();
        main->m_FileChoosers = std::move (scripted);
        return *main;
    }

    juce::File settingsFile() const
    {
        return configHome.getChildFile (".config/Quenlow/Quenlow.settings");
    }

    TestDisplay display;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File configHome;
    bool closeFlag = false;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<Quenlow> main;
    ScriptedFileChoosers* fileChoosers = nullptr;   // owned by main
};
