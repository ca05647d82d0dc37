#pragma once
// What the sleep-prevention window is in, apart from its controls: the check marks of the
// surveyed drives, the interval, the access type, automatic start, the run and the status text.
// The window's logic changes it here and nowhere else; the controls, from the moment they are
// made, show it by following its signals, and what the user does with them comes back through
// the setters. A setter that changes nothing emits nothing.
//
// The two drive lists themselves (the survey and the saved list) stay with the window, which
// keeps them as lines; this object only says when their views must be drawn again.
#include <QObject>
#include <QString>
#include <vector>

class THddNoSleepState final : public QObject {
    Q_OBJECT
public:
    static constexpr int MinInterval = 1;
    static constexpr int MaxInterval = 99;
    static constexpr int DefaultInterval = 6;

    using QObject::QObject;

    // The check mark of each line of the last survey: the drives the next start keeps awake.
    const std::vector<bool>& Chosen() const { return chosen_; }
    bool IsChosen(int line) const;
    // A new survey with its marks: emits drivesChanged (also when the marks are the same).
    void SetSurvey(std::vector<bool> chosen);
    // One mark; a line the survey does not have is ignored.
    void SetChosen(int line, bool on);

    // The interval in minutes, cut to MinInterval..MaxInterval.
    int Interval() const { return interval_; }
    void SetInterval(int minutes);
    // The access type 1, 2 or 3; anything else is 1.
    int AccessType() const { return accessType_; }
    void SetAccessType(int type);
    // "自動スタート（起動時）" down.
    bool AutoStart() const { return autoStart_; }
    void SetAutoStart(bool on);
    // "スリープ防止を開始" down: the sleep prevention is switched on (the window shows it running).
    bool Running() const { return running_; }
    void SetRunning(bool on);
    // The first panel of the window's status bar.
    const QString& StatusText() const { return statusText_; }
    void SetStatusText(const QString& text);

    // The saved list changed; its view shows it again with line `select` selected (-1: none).
    void SavedListChanged(int select) { emit savedListChanged(select); }

signals:
    void drivesChanged();
    void chosenChanged(int line, bool on);
    void intervalChanged(int minutes);
    void accessTypeChanged(int type);
    void autoStartChanged(bool on);
    void runningChanged(bool on);
    void statusTextChanged(const QString& text);
    void savedListChanged(int select);

private:
    std::vector<bool> chosen_;
    int interval_ = DefaultInterval;
    int accessType_ = 1;
    bool autoStart_ = false;
    bool running_ = false;
    QString statusText_;
};
