#pragma once
// The day's study of a preview scene: the product on the facade of a yard or a photo.
#include "composition/product_preview.h"
#include "sun/shade_study.h"

namespace parvel {

// As StudyShade of a scene, on the wall the preview stands the product on.
ShadeStudy StudyShade(ProductPreviewScene& scene, const ShadeStudyOptions& options);

}  // namespace parvel
