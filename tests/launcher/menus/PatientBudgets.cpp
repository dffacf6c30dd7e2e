// The in-process menu tests look at what a popup shows, not at how soon: the
// menus they make wait for the disk workers as long as a busy machine may
// need, where the launcher waits a short budget and paints what comes later.
#include <gtest/gtest.h>

#include "MenuWithIcon.h"

namespace {

class PatientBudgets : public ::testing::Environment {
public:
    void SetUp() override {
        CMenuWithIcon::WaitBudgets patient;
        patient.icons = patient.listing = patient.load = 20000;
        CMenuWithIcon::SetDefaultWaitBudgets(patient);
    }
};

::testing::Environment* const g_patient = ::testing::AddGlobalTestEnvironment(new PatientBudgets);

} // namespace
