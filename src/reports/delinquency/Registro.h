#pragma once

// Registers the delinquency reports and collection letters by class name.
void registraJanelasReportsDelinquency();
