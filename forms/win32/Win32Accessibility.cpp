// What assistive technology is told: a label names its control, a description adds to its name.
#include "Win32Accessibility.h"

#include "../Language.h"
#include "Win32Form.h"

#include "SystemLibrary.h"
#include "Text.h"

#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <optional>

namespace forms::win32 {

void PlaceLabelsBeforeTheirControls(std::span<const ControlSpec> controls,
                                    std::vector<const ControlSpec*>& ordered) {
    // Windows' accessibility names a control by the static text just before it, and labels take
    // no part in the dialog keys, so a label goes right before the control it names.
    for (const ControlSpec& control : controls) {
        const ControlSpec* label = &control;
        if (label->kind != ControlKind::Label || label->labelFor.empty())
            continue;
        std::erase(ordered, label);
        const auto target = std::find_if(ordered.begin(), ordered.end(), [&](const auto* c) {
            return c->name == label->labelFor && c->index == NoIndex;
        });
        ordered.insert(target, label);
    }
}

namespace {

// The annotation service of the process, with COM on the window's thread, started when
// assistive technology first asks the window about itself and kept until the program ends. COM
// is looked up late: a program nobody reads aloud never loads it, which keeps it off the start.
class Annotations {
public:
    Annotations() {
        using CoInitializeExFn = HRESULT(WINAPI*)(LPVOID, DWORD);
        using CoCreateInstanceFn = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
        const auto coInitializeEx =
            SystemFunction<CoInitializeExFn>(L"ole32.dll", "CoInitializeEx");
        const auto coCreateInstance =
            SystemFunction<CoCreateInstanceFn>(L"ole32.dll", "CoCreateInstance");
        uninitialize_ = SystemFunction<CoUninitializeFn>(L"ole32.dll", "CoUninitialize");
        if (!coInitializeEx || !coCreateInstance || !uninitialize_)
            return;
        comStarted_ = SUCCEEDED(coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        if (FAILED(coCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&services_))))
            services_ = nullptr;
    }
    Annotations(const Annotations&) = delete;
    Annotations& operator=(const Annotations&) = delete;
    ~Annotations() {
        if (services_)
            services_->Release();
        if (comStarted_)
            uninitialize_();
    }

    IAccPropServices* Services() const { return services_; }

private:
    using CoUninitializeFn = void(WINAPI*)();
    CoUninitializeFn uninitialize_ = nullptr;
    bool comStarted_ = false;
    IAccPropServices* services_ = nullptr;
};

// Started by the first description; until then there is nothing to forget either.
std::optional<Annotations>& annotations() {
    static std::optional<Annotations> instance;
    return instance;
}

MSAAPROPID descriptionProperty() {
    return PROPID_ACC_DESCRIPTION;
}

} // namespace

void Describe(HWND control, std::string_view description) {
    if (description.empty())
        return;
    if (!annotations())
        annotations().emplace();
    IAccPropServices* services = annotations()->Services();
    if (!services)
        return;
    // A system that keeps no annotations answers E_NOTIMPL (Wine does): nothing more to do.
    const std::wstring text = Widen(description);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             descriptionProperty(), text.c_str());
}

void Win32Form::DescribeControls() {
    if (described_)
        return;
    described_ = true;
    for (const auto& control : controls_)
        Describe(control->Hwnd(), Tr(control->Spec().description));
}

void ForgetDescription(HWND control) {
    IAccPropServices* services = annotations() ? annotations()->Services() : nullptr;
    if (!services)
        return;
    MSAAPROPID property = descriptionProperty();
    services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
}

} // namespace forms::win32
