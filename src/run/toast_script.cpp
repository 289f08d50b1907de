/*
 * Shows one fixed toast for kSeconds without checking any coin balance, so the caller decides when
 * it applies.
 */
#include "run/toast_script.h"

#include "platform/ui/toast.h"

namespace crestline {

ClassTable ToastScript::describe() {
    return TableBuilder<ToastScript>().op("ContinueGameToast", &ToastScript::ContinueGameToast);
}

void ToastScript::ContinueGameToast() { Toast::show(engine(), kNotEnoughCoins, kSeconds, ToastPosition::Bottom); }

}  // namespace crestline
