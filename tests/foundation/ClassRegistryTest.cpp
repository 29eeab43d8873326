// Classes found by name, and test classes that stand in for a program's own for a while.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ClassRegistry.h"

namespace {

using foundation::ClassRegistry;

// The base that the test classes are registered and created under.
struct Animal {
  virtual ~Animal() = default;
  virtual std::string sound() const = 0;
};
struct Cat : Animal {
  std::string sound() const override { return "meow"; }
};
struct Dog : Animal {
  std::string sound() const override { return "woof"; }
};
// Unrelated to Animal; used to ask for a registered name under the wrong base.
struct Plant {};

// The program's own entry for this name, expected to be in place before any test runs.
ORVANTA_REGISTER_CLASS_AS(Animal, Cat, "RegistryTestPet");

// Adds a factory for T under Animal, on top of whatever the name already holds.
template <typename T>
void addAnimal(const std::string& name) {
  ClassRegistry::add<Animal>(name, [] { return std::make_shared<T>(); });
}

// Gives "(none)" when create returns null, as it does for an unknown name.
std::string soundOf(std::string_view name) {
  auto animal = ClassRegistry::create<Animal>(name);
  return animal ? animal->sound() : "(none)";
}

TEST(ClassRegistryTest, AClassIsMadeByItsNameUnderTheBaseItWasRegisteredWith) {
  EXPECT_EQ(soundOf("RegistryTestPet"), "meow");
  EXPECT_TRUE(ClassRegistry::has("RegistryTestPet"));
  // The same name asked for under Plant is expected to give null, because the entry belongs to
  // Animal.
  EXPECT_EQ(ClassRegistry::create<Plant>("RegistryTestPet"), nullptr);
  EXPECT_EQ(soundOf("RegistryTestNoSuchClass"), "(none)");
  EXPECT_FALSE(ClassRegistry::has("RegistryTestNoSuchClass"));
}

// Each add stacks over the last and each remove peels one back. With Dog, Cat and Dog on top of
// the registered Cat, three removes give Cat, then Dog, then the registered Cat again.
TEST(ClassRegistryTest, AStandInHidesTheProgramsOwnClassUntilItIsRemoved) {
  addAnimal<Dog>("RegistryTestPet");
  EXPECT_EQ(soundOf("RegistryTestPet"), "woof");
  addAnimal<Cat>("RegistryTestPet");
  addAnimal<Dog>("RegistryTestPet");
  ClassRegistry::remove("RegistryTestPet");
  EXPECT_EQ(soundOf("RegistryTestPet"), "meow");
  ClassRegistry::remove("RegistryTestPet");
  EXPECT_EQ(soundOf("RegistryTestPet"), "woof");
  ClassRegistry::remove("RegistryTestPet");
  EXPECT_EQ(soundOf("RegistryTestPet"), "meow") << "the program's own class is back";
}

TEST(ClassRegistryTest, ATestClassIsGoneOnceRemoved) {
  addAnimal<Dog>("RegistryTestVisitor");
  EXPECT_EQ(soundOf("RegistryTestVisitor"), "woof");
  ClassRegistry::remove("RegistryTestVisitor");
  EXPECT_FALSE(ClassRegistry::has("RegistryTestVisitor"));
  EXPECT_EQ(soundOf("RegistryTestVisitor"), "(none)");
  ClassRegistry::remove("RegistryTestVisitor");  // nothing left to remove
  EXPECT_FALSE(ClassRegistry::has("RegistryTestVisitor"));
}

}  // namespace
