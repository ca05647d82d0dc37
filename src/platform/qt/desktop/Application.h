#pragma once
// The application object. Every exception that escapes an event handler ends here, in
// notify(), and is shown in the general error box; it never unwinds through the toolkit.
#include <QApplication>
#include <QString>
#include <functional>

namespace platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The running Application, or nullptr when the application object is of another kind.
    static Application* instance();

    bool notify(QObject* receiver, QEvent* event) override;

    // Receives the text of errors raised while the general error box is already open, instead
    // of a further box on top of it (the main window passes it to the debug log).
    using ErrorLog = std::function<void(const QString&)>;
    void setErrorLog(ErrorLog log) { errorLog_ = std::move(log); }

    // The general error box: a warning box with the application's title and text, or the
    // error log while such a box is open. Safe to call from any thread; from another thread
    // the box is shown later by the user-interface thread.
    void showError(const QString& text);

    bool errorBoxOpen() const { return errorBoxOpen_; }

private:
    ErrorLog errorLog_;
    bool errorBoxOpen_ = false;
};

}  // namespace platform
