#pragma once
// The language confirmation's title: the language just picked, by its own name, asked as a
// question in the display language ("Deutsch?", "¿Deutsch?", "Deutsch ?"). The question's form
// comes from the row "language_pick_question" of "expp" ("{0}" stands for the name); the title
// follows each pick while the confirmation stands.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace helix {

class MainLocal;

class LanguageQuestion : public engine::ComponentOf<LanguageQuestion> {
 public:
  /// The chooser whose pick is asked about, its confirmation panel and the title label.
  engine::Handle<MainLocal> local;
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Label> title;

  /// The question as the scene builds it, when no language is selected or the table fails.
  static constexpr std::string_view kBuiltInQuestion = "{0}?";

  /// Reads the question's form in the display language (throws, keeping the built-in form, when
  /// the table or its row is missing).
  void OnStart() override;
  /// Names the pick while the confirmation is shown.
  void OnFrame() override;

 private:
  std::string question_{kBuiltInQuestion};
  std::string language_;
  int asked_ = -1;
};

}  // namespace helix
