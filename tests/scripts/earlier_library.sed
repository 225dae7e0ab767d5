# The interface description of the earlier release, 1.0, from this one: the
# same identifiers and IPrograms, the library's version 1.0, and a coclass
# that offers IPrograms alone. Compiled, it stands for the library that a
# 1.0 registration names.
s/version(1\.1)/version(1.0)/
s/Kelvaron 1\.1 Type Library/Kelvaron 1.0 Type Library/
/\[default\] interface IPrograms2;/d
s/^    interface IPrograms;/    [default] interface IPrograms;/
