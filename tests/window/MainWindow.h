#pragma once

#include "WindowModel.h"
#include "forms/Message.h"
#include "ui/frmMain.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A real frmMain, shown and active, with its widgets found by name and driven by real input
// events. Message boxes and beeps are recorded instead of shown, unless realMessages is set.
class MainWindow {
public:
    explicit MainWindow(bool realMessages = false);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    QWidget& window() const;
    template <typename T = QWidget> T* find(const QString& name) const {
        T* widget = window().findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QCheckBox* bit(int index) const;
    QRadioButton* option(int index) const;
    QLineEdit* value() const;
    QGroupBox* frame() const;
    QPushButton* button(const QString& name) const;
    QLabel* label(const QString& name) const;
    const pelmora::CvState& state() const { return form_->State(); }

    // Input as a user gives it.
    void click(QWidget* widget);
    void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);
    // One character as the key event a keyboard makes for it, its text the character itself;
    // QTest::keyClicks would keep only characters of Latin-1.
    static void typeCharacter(QWidget* target, char32_t c);
    void chooseMode(int option);
    // Runs action from inside the event loop; true if that ends the loop (and so the program)
    // within five seconds, with the window gone.
    static bool endsTheProgram(QWidget& window, const std::function<void()>& action);
    // Determine mode, entry typed, "Evaluate" pressed.
    void evaluate(const QString& entry);
    // One action of the random-action tests, as real input.
    void apply(const UserAction& action);
    // Where the window differs from the model; empty when it matches.
    QString differences(const WindowModel& model) const;

    // What happened since the window was made (or since forget()).
    std::vector<forms::Message> messages;
    int beeps = 0;
    QStringList valueTexts;      // every text the value box showed, in order
    std::vector<int> bitChanges; // +bit when ticked, -(bit + 1) when unticked, in order
    void forget();

    int checkedMask() const; // the ticked boxes as a number
    bool valueHasFocus() const;

private:
    std::unique_ptr<frmMain> form_;
    bool realMessages_;
};
