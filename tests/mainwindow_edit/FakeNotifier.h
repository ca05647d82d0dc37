#pragma once
// Notices kept in memory; a test presses their buttons with press().
#include <algorithm>
#include <vector>

#include "mainwindow_edit/EditFixture.h"
#include "platform/qt/desktop/Notifier.h"

class FakeNotifier : public platform::Notifier {
public:
    struct Shown {
        int handle = 0;
        platform::Notice notice;
        bool closed = false;
    };
    int notify(const platform::Notice& notice) override
    {
        shown.push_back({++last_, notice, false});
        return last_;
    }
    void close(int handle) override
    {
        for (Shown& s : shown)
            if (s.handle == handle) s.closed = true;
    }
    // The user presses the button `key` of the notice `handle`.
    void press(int handle, const QString& key)
    {
        if (onAction) onAction(handle, key);
    }
    std::vector<Shown> shown;

private:
    int last_ = 0;
};

// A window test whose window sends its desktop notices to a FakeNotifier.
class NoticesTest : public EditTest {
public:
    void SetUp() override
    {
        TF_Timer::NotifierForNextWindow = &notices;
        EditTest::SetUp();
    }
    void TearDown() override
    {
        EditTest::TearDown();
        TF_Timer::NotifierForNextWindow = nullptr;
    }
    FakeNotifier notices;
};
