#pragma once

#include "ControlRef.h"
#include "Event.h"
#include "FormSpec.h"
#include "HandleOf.h"
#include "NativeControl.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace forms {

// A window built from a FormSpec.
//
// The window's code names its controls with ControlRef, checked against the table by the
// compiler, binds handlers to their events and reads and writes them through kind-typed handles:
//     form.OnClick(Control<"chkBit">, [this](int index) { chkBit_Click(index); });
//     form(Control<"txtCV_Value">).SetText("0");
// A control array shares one handler, which gets the member's index.
//
// A toolkit derives from Form: it creates a NativeControl for each row of the table, returns it
// from Native(), and raises the events with the control's ControlId. Nothing on that path looks
// anything up by name.
class Form {
public:
    using Handler = std::function<void()>;

    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form() = default;

    const FormSpec& Spec() const { return spec_; }

    // A single control, or a member of a control array given by a constant index.
    template <typename Ref> typename HandleOf<Ref::Kind>::Type operator()(Ref /*control*/) {
        static_assert(!Ref::IsArray || Ref::Member != NoIndex,
                      "a control array: give the index of a member");
        CheckTable(Ref::Spec);
        return typename HandleOf<Ref::Kind>::Type(
            Native(Ref::Ids[Ref::IsArray ? static_cast<std::size_t>(Ref::Member) : 0]));
    }

    // A member of a control array by an index known only at run time.
    template <typename Ref>
    typename HandleOf<Ref::Kind>::Type operator()(Ref /*control*/, int index) {
        static_assert(Ref::IsArray, "a single control, not a control array: no index");
        static_assert(Ref::Member == NoIndex, "the index is already part of the control");
        CheckTable(Ref::Spec);
        if (index < 0 || static_cast<std::size_t>(index) >= Ref::Ids.size())
            throw std::out_of_range("no control " +
                                    DisplayName(spec_.controls[Ref::Ids[0]].name, index));
        return
            typename HandleOf<Ref::Kind>::Type(Native(Ref::Ids[static_cast<std::size_t>(index)]));
    }

    void OnLoad(Handler handler) { load_ = std::move(handler); }

    // A single control's handler takes nothing; a control array's takes the member's index.
    template <typename Ref, typename F> void OnClick(Ref /*control*/, F handler) {
        static_assert(Raises(Ref::Kind, Event::Click), "this kind of control never raises Click");
        Bind<Ref>(&Handlers::click, Indexed<Ref>(std::move(handler)));
    }
    template <typename Ref, typename F> void OnGotFocus(Ref /*control*/, F handler) {
        static_assert(Raises(Ref::Kind, Event::GotFocus),
                      "this kind of control never raises GotFocus");
        Bind<Ref>(&Handlers::gotFocus, Indexed<Ref>(std::move(handler)));
    }
    // The handler takes keyAscii by reference (after the index, for an array) and may change it;
    // 0 discards the character.
    template <typename Ref, typename F> void OnKeyPress(Ref /*control*/, F handler) {
        static_assert(Raises(Ref::Kind, Event::KeyPress),
                      "this kind of control never raises KeyPress");
        Bind<Ref>(&Handlers::keyPress, IndexedKey<Ref>(std::move(handler)));
    }

    // Raises Load the first time, then shows the window.
    void Show();
    // Closes the window for good; no handler runs after this.
    void Unload();
    bool Unloaded() const { return unloaded_; }

    // The control of a row by its name and index, at run time: for building the window from its
    // table and for test drivers, never on the way from an event to a handler. Throws
    // std::out_of_range for a control the table lacks.
    ControlId IdOf(std::string_view name, int index = NoIndex) const;
    // The members of the control array a control belongs to, in index order; a single control
    // is an array of one.
    const std::vector<ControlId>& MembersOf(ControlId id) const { return members_[id]; }
    // The frame a control is placed in, if any.
    std::optional<ControlId> ContainerOf(ControlId id) const { return containers_[id]; }

protected:
    explicit Form(const FormSpec& spec);

    // The toolkit's side.
    virtual NativeControl& Native(ControlId id) = 0;
    virtual void ShowWindow() = 0;
    virtual void CloseWindow() = 0;

    // An event happened on a control.
    void RaiseClick(ControlId id);
    void RaiseGotFocus(ControlId id);
    void RaiseKeyPress(ControlId id, int& keyAscii);
    // The window went away by other means (its title bar, the session ending).
    void MarkUnloaded() { unloaded_ = true; }

private:
    using IndexHandler = std::function<void(int index)>;
    using KeyHandler = std::function<void(int index, int& keyAscii)>;
    struct Handlers {
        IndexHandler click;
        IndexHandler gotFocus;
        KeyHandler keyPress;
    };

    template <typename Ref, typename F> static IndexHandler Indexed(F handler) {
        if constexpr (Ref::IsArray) {
            static_assert(std::is_invocable_v<F&, int>,
                          "a control array's handler takes the member's index: (int index)");
            return handler;
        } else {
            static_assert(std::is_invocable_v<F&>, "a single control's handler takes nothing");
            return [handler = std::move(handler)](int) mutable { handler(); };
        }
    }
    template <typename Ref, typename F> static KeyHandler IndexedKey(F handler) {
        if constexpr (Ref::IsArray) {
            static_assert(std::is_invocable_v<F&, int, int&>,
                          "a control array's KeyPress takes (int index, int& keyAscii)");
            return handler;
        } else {
            static_assert(std::is_invocable_v<F&, int&>,
                          "a single control's KeyPress takes (int& keyAscii)");
            return
                [handler = std::move(handler)](int, int& keyAscii) mutable { handler(keyAscii); };
        }
    }
    // Named, since clang-format versions space a member pointer's declarator differently.
    template <typename H> using EventOf = H Handlers::*;
    template <typename Ref, typename H> void Bind(EventOf<H> event, const H& handler) {
        static_assert(Ref::Member == NoIndex,
                      "a handler serves the whole control array: bind it without an index");
        CheckTable(Ref::Spec);
        for (const ControlId id : Ref::Ids)
            handlers_[id].*event = handler;
    }
    // Names checked against one table must be used on the window built from it.
    void CheckTable(const FormSpec& spec) const;

    const FormSpec& spec_;
    std::vector<Handlers> handlers_;
    std::vector<std::vector<ControlId>> members_;
    std::vector<std::optional<ControlId>> containers_;
    Handler load_;
    bool loaded_ = false;
    bool unloaded_ = false;
};

} // namespace forms
