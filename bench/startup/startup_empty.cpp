// The yardstick: an empty Qt window with a tab widget and 30 buttons, built here.
#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ProbeReport.h"

// Read before QApplication, which may strip the options it knows from argv.
int main(int argc, char** argv)
{
    const probe::Options options = probe::parse(argc, argv);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Six rows of five: button 7 lands at row 7 / 5 = 1, column 7 % 5 = 2.
    for (int i = 0; i < 30; ++i)
        grid->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i), page), i / 5, i % 5);
    tabs->addTab(page, QStringLiteral("Tab"));
    layout->addWidget(tabs);
    window.resize(645, 490);
    // Installed before show(), so the window's first paint is the one reported.
    probe::watch(window, options);
    window.show();
    return QApplication::exec();
}
