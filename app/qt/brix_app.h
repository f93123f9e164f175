// The application object: runs the main dialog; the program ends with it.
#pragma once

namespace brix::gui {

class CBrixApp {
public:
  // Runs the main dialog modally. Its result is of no account: the program
  // ends as soon as the dialog has ended.
  int InitInstance();
};

}  // namespace brix::gui
