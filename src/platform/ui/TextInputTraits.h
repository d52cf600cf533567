/*
 * Keyboard settings shared by text fields and text views, grouped in TextInputTraits with defaults
 * of the default keyboard and return key, default autocorrection, sentence capitalization, no
 * secure entry and a return key that is not enabled automatically.
 */
#pragma once

namespace mirevo::ui {

// How the keyboard of a text field or text view looks and behaves.
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class AutocorrectionType { Default, No, Yes };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };

struct TextInputTraits {
  KeyboardType keyboardType = KeyboardType::Default;
  ReturnKeyType returnKeyType = ReturnKeyType::Default;
  AutocorrectionType autocorrectionType = AutocorrectionType::Default;
  AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
  bool secureTextEntry = false;
  bool enablesReturnKeyAutomatically = false;
};

}  // namespace mirevo::ui
