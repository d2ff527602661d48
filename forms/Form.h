#pragma once

#include "Control.h"
#include "ControlSpec.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace forms {

// A window built from a FormSpec. Handlers are registered per control name and shared by all
// members of a control array, which get their index passed.
class Form {
public:
    using Handler = std::function<void()>;
    using IndexHandler = std::function<void(int index)>;
    using KeyHandler = std::function<void(int index, int& keyAscii)>;

    Form() = default;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form() = default;

    virtual Control& operator()(std::string_view name, int index = NoIndex) = 0;

    void OnLoad(Handler handler) { load_ = std::move(handler); }
    void OnClick(std::string_view name, IndexHandler handler);
    void OnGotFocus(std::string_view name, IndexHandler handler);
    // keyAscii may be changed; 0 discards the character.
    void OnKeyPress(std::string_view name, KeyHandler handler);

    // Raises Load the first time, then shows the window.
    void Show();
    // Closes the window for good; no handler runs after this.
    void Unload();
    bool Unloaded() const { return unloaded_; }

protected:
    virtual void ShowWindow() = 0;
    virtual void CloseWindow() = 0;

    // For the toolkit side: an event happened on a control.
    void RaiseClick(std::string_view name, int index);
    void RaiseGotFocus(std::string_view name, int index);
    void RaiseKeyPress(std::string_view name, int index, int& keyAscii);
    // The window went away by other means (its title bar, the session ending).
    void MarkUnloaded() { unloaded_ = true; }

private:
    struct Handlers {
        IndexHandler click;
        IndexHandler gotFocus;
        KeyHandler keyPress;
    };
    Handlers& HandlersFor(std::string_view name);
    const Handlers* FindHandlers(std::string_view name) const;

    std::map<std::string, Handlers, std::less<>> handlers_;
    Handler load_;
    bool loaded_ = false;
    bool unloaded_ = false;
};

} // namespace forms
