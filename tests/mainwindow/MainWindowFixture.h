#pragma once
// A main window on a fake clock, made fresh for every test.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "files/TempDir.h"
#include "mainwindow/Timer.h"
#include "platform/qt/TabControl.h"
#include "platform/testing/FakeClock.h"
#include "timer/TimerL.h"

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        clock.set(2026, 12, 16, 7, 31, 11);
        window = std::make_unique<TF_Timer>();
    }
    void TearDown() override { window.reset(); }

    TF_Timer& w() { return *window; }

    // Shows the window and waits until it is on the (offscreen) screen.
    void showWindow()
    {
        w().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    timer::TTimerRec record(int index) const
    {
        timer::TTimerRec rec;
        window->TimerList->TimerL.ReadRec(index, rec);
        return rec;
    }

    // Appends a timer and its tab, as adding a timer does.
    void appendTimer(const timer::TTimerRec& rec = {})
    {
        window->TimerList->TimerL.AddRec(rec);
        window->TabControl1->insertTab(window->TabControl1->count(), QStringLiteral("[T]新規 00:00:00"));
    }

    void removeLastTimer()
    {
        const int last = window->TimerList->TimerL.Count() - 1;
        window->TimerList->TimerL.Delete(last);
        window->TabControl1->deleteTab(last);
    }

    // Every test runs in a private program folder: the window reads "Plovenix.ini" when it is
    // made and writes it when it is destroyed, and must never touch the build folder.
    testing_files::TempDir programFolder;
    platform::FakeClock clock;
    std::unique_ptr<TF_Timer> window;
};
