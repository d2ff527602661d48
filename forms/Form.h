#pragma once

#include "Handles.h"
#include "NativeControl.h"
#include "table/ControlRef.h"
#include "table/Event.h"
#include "table/FormSpec.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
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
// from Native(), and reports what happens to a control by its ControlId. The rules of which
// event that raises live here, once for every toolkit; nothing on that path looks anything up
// by name.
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
        CheckTable(Ref::Controls);
        return {*this, Ref::Ids[Ref::IsArray ? static_cast<std::size_t>(Ref::Member) : 0]};
    }

    // A member of a control array by an index known only at run time.
    template <typename Ref>
    typename HandleOf<Ref::Kind>::Type operator()(Ref /*control*/, int index) {
        static_assert(Ref::IsArray, "a single control, not a control array: no index");
        static_assert(Ref::Member == NoIndex, "the index is already part of the control");
        CheckTable(Ref::Controls);
        if (index < 0 || static_cast<std::size_t>(index) >= Ref::Ids.size())
            throw std::out_of_range("no control " +
                                    DisplayName(spec_.controls[Ref::Ids[0]].name, index));
        return {*this, Ref::Ids[static_cast<std::size_t>(index)]};
    }

    // Every member of a control array, in index order, to hold as the window's own.
    template <typename Ref>
    std::array<typename HandleOf<Ref::Kind>::Type, Ref::Count> Members(Ref /*control*/) {
        static_assert(Ref::IsArray, "a single control, not a control array: no members");
        static_assert(Ref::Member == NoIndex, "the members of one member: give the array alone");
        CheckTable(Ref::Controls);
        const auto members = [this]<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<typename HandleOf<Ref::Kind>::Type, Ref::Count>{
                {{*this, Ref::Ids[I]}...}};
        };
        return members(std::make_index_sequence<Ref::Count>());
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
    // A check box's or option's value is now this, changed by the user or by code: a check box
    // raises Click on every actual change, an option once it has become the selected one (and
    // the other options of its array are then no longer selected). A toolkit may report a value
    // more than once; only a change counts.
    void ValueChanged(ControlId id, bool value);
    // The focus arrived at a control. The window or page coming back to the front, or a message
    // box or popup closing, hands the focus back to the control that had it: that is no
    // GotFocus.
    void FocusArrived(ControlId id);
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
    // Where in a control's Handlers an event's handler is kept.
    template <typename H> using EventOf = H Handlers::*;
    template <typename Ref, typename H> void Bind(EventOf<H> event, const H& handler) {
        static_assert(Ref::Member == NoIndex,
                      "a handler serves the whole control array: bind it without an index");
        CheckTable(Ref::Controls);
        for (const ControlId id : Ref::Ids)
            handlers_[id].*event = handler;
    }
    // Names checked against one table must be used on the window built from it.
    void CheckTable(std::span<const ControlSpec> controls) const;

    // The handles' way to the toolkit's controls; setting a value goes through the form, which
    // raises the Click the change brings.
    friend class ControlHandle;
    void SetValue(ControlId id, bool value);
    void RaiseGotFocus(ControlId id);

    const FormSpec& spec_;
    std::vector<Handlers> handlers_;
    std::vector<std::vector<ControlId>> members_;
    std::vector<std::optional<ControlId>> containers_;
    // The value each check box and option was last known to have, for telling changes.
    std::vector<bool> values_;
    std::optional<ControlId> lastFocus_;
    Handler load_;
    bool loaded_ = false;
    bool unloaded_ = false;
};

} // namespace forms
