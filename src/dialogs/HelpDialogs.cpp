// The help, About and pause dialogs take their templates.
#include "dialogs/HelpDialogs.h"

#include "resources/AboutPauseTemplates.h"
#include "resources/HelpTemplates.h"

namespace {

// An unknown template number falls back to one shared empty template, so no null is dereferenced;
// it is static because the returned reference must outlive this call.
const DialogTemplate& HelpTemplateOrEmpty(int templateId) {
    static const DialogTemplate none;
    const DialogTemplate* found = HelpTemplate(templateId);
    return found != nullptr ? *found : none;
}

}  // namespace

CHelpDialog::CHelpDialog(int templateId) : CDialog(HelpTemplateOrEmpty(templateId)) {}

CAboutDlg::CAboutDlg() : CDialog(AboutTemplate()) {}

CPauseDialog::CPauseDialog() : CDialog(PauseTemplate()) {}
