[Installer]
Stub = s
[Bogus]
x=1
[installer]
