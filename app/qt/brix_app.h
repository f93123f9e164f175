// The application object: runs the main dialog; the program ends with it.
#pragma once

#include <string>

namespace brix::gui {

class CBrixApp {
public:
  // Runs the main dialog modally, its scene field showing scenePath when it
  // is not empty. Its result is of no account: the program ends as soon as
  // the dialog has ended.
  int InitInstance(const std::string& scenePath = {});
};

}  // namespace brix::gui
