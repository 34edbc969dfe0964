#pragma once
// The parts that the credit transfer order and the direct debit order share
// below their main block: the supplementary section for transfers abroad and the
// declaration of liability at the bottom edge. Internal to the templates folder.

#include "templates/TemplateElements.h"

namespace tpl {

// Heading, frame, the four tick boxes with their captions, the ruling, the note on
// financial credits and the cell strip of the central bank number (20 elements).
void addSupplementarySection(FormBuilder& b);
// The element "Чл.313" at the bottom edge of the form.
void addLiabilityDeclaration(FormBuilder& b);

}  // namespace tpl
