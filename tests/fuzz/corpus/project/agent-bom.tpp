[Installer]
Stub=stub.exe
MakeAgent=on
[language spanish]
S10 =Descargando
s10=dup
key = a;b
