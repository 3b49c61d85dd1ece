/*
 * Ties type names to C++ classes in the asset database's component registry. Each class is
 * registered under a string equal to its own class name, and that string is what templates have to
 * use, so if a class is renamed, its string must stay or the templates must change with it. The
 * calls don't use one another's results; they cover whole screens as well as the rows, cells and
 * small views placed inside them.
 */
#include "screens/register_screens_types.h"

#include "platform/content/asset_database.h"
#include "screens/alert_view_controller.h"
#include "screens/build_wall_view_controller.h"
#include "screens/compass_dial_view.h"
#include "screens/debug_camera_position.h"
#include "screens/debug_ui.h"
#include "screens/design_row_view.h"
#include "screens/designs_view_controller.h"
#include "screens/edit_product_view_controller.h"
#include "screens/form_request_view_controller.h"
#include "screens/label_slider_view.h"
#include "screens/main_menu_view_controller.h"
#include "screens/overlay_view_controller.h"
#include "screens/photo_marks_view.h"
#include "screens/photo_marks_view_controller.h"
#include "screens/product_animation_view_controller.h"
#include "screens/product_color_view.h"
#include "screens/product_color_view_controller.h"
#include "screens/product_tab_view_controller.h"
#include "screens/product_time_view_controller.h"
#include "screens/product_type_view.h"
#include "screens/product_type_view_controller.h"
#include "screens/reseller_view.h"
#include "screens/resellers_view_controller.h"
#include "screens/return_confirmation_view_controllers.h"
#include "screens/seat_marker.h"
#include "screens/state_view_controller.h"
#include "screens/test_product_ui.h"
#include "screens/tutorial_view_controller.h"
#include "screens/wall_point_button.h"
#include "screens/welcome_view_controller.h"

namespace parvel {

void RegisterScreensTypes(platform::AssetDatabase& db) {
  // Bound by reference, so that the registrations land in the database itself and not in a local
  // copy.
  auto& c = db.componentTypes();
  c.Register<MainMenuViewController>("MainMenuViewController");
  c.Register<SeatMarker>("SeatMarker");
  c.Register<OverlayViewController>("OverlayViewController");
  c.Register<WelcomeViewController>("WelcomeViewController");
  c.Register<AlertViewController>("AlertViewController");
  // The two concrete confirmations are registered, while their shared base
  // ReturnConfirmationViewController is not: its OnOK is pure virtual, so no object of it can be
  // created.
  c.Register<ReturnToMenuViewController>("ReturnToMenuViewController");
  c.Register<ReturnToPointsEditViewController>("ReturnToPointsEditViewController");
  c.Register<TutorialViewController>("TutorialViewController");
  c.Register<BuildWallViewController>("BuildWallViewController");
  c.Register<StateViewController>("StateViewController");
  c.Register<EditProductViewController>("EditProductViewController");
  c.Register<ProductTabViewController>("ProductTabViewController");
  c.Register<LabelSliderView>("LabelSliderView");
  // The cell needs its own entry beside the controller's: ProductTypeViewController::Load looks
  // for a ProductTypeView on the template's root and fails without one.
  c.Register<ProductTypeView>("ProductTypeView");
  c.Register<ProductTypeViewController>("ProductTypeViewController");
  c.Register<ProductColorView>("ProductColorView");
  c.Register<ProductColorViewController>("ProductColorViewController");
  c.Register<ProductAnimationViewController>("ProductAnimationViewController");
  c.Register<ProductTimeViewController>("ProductTimeViewController");
  c.Register<WallPointButton>("WallPointButton");
  c.Register<PhotoMarksViewController>("PhotoMarksViewController");
  c.Register<PhotoMarksView>("PhotoMarksView");
  c.Register<CompassDialView>("CompassDialView");
  // ResellersViewController::Load looks for this type on its row template, so the two entries
  // belong together.
  c.Register<ResellerView>("ResellerView");
  c.Register<ResellersViewController>("ResellersViewController");
  c.Register<FormRequestViewController>("FormRequestViewController");
  c.Register<DesignRowView>("DesignRowView");
  c.Register<DesignsViewController>("DesignsViewController");
  // The development panels of the "debug" and "test" groups.
  c.Register<DebugUI>("DebugUI");
  c.Register<TestProductUI>("TestProductUI");
  c.Register<DebugCameraPosition>("DebugCameraPosition");
}

}  // namespace parvel
