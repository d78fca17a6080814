# The pool words after seeding the network random generator from the clocks 0 and 0xFFFFFFFF,
# by an MD5 compression of its own (checked against hashlib); NetRandomTest holds the output.
import math, struct, hashlib
K=[int(abs(math.sin(i+1))*2**32)&0xffffffff for i in range(64)]
S=[7,12,17,22]*4+[5,9,14,20]*4+[4,11,16,23]*4+[6,10,15,21]*4
def rol(x,n): return ((x<<n)|(x>>(32-n)))&0xffffffff
def compress(st,block):
    M=struct.unpack('<16I',block); a,b,c,d=st
    for i in range(64):
        if i<16: f=(b&c)|(~b&d); g=i
        elif i<32: f=(d&b)|(~d&c); g=(5*i+1)%16
        elif i<48: f=b^c^d; g=(3*i+5)%16
        else: f=c^(b|~d); g=(7*i)%16
        f&=0xffffffff
        a,d,c,b=d,c,b,(b+rol((a+f+K[i]+M[g])&0xffffffff,S[i]))&0xffffffff
    return [(x+y)&0xffffffff for x,y in zip(st,[a,b,c,d])]
def md5(msg):
    st=[0x67452301,0xefcdab89,0x98badcfe,0x10325476]
    m=msg+b'\x80'+b'\0'*((55-len(msg))%64)+struct.pack('<Q',len(msg)*8)
    for i in range(0,len(m),64): st=compress(st,m[i:i+64])
    return struct.pack('<4I',*st).hex()
assert md5(b'abc')==hashlib.md5(b'abc').hexdigest()
assert md5(b'a'*200)==hashlib.md5(b'a'*200).hexdigest()
for t in (0,0xffffffff):
    w=[];x=t
    for i in range(4): x=(x*214013+2531011)&0xffffffff; w.append(x)
    pool=struct.pack('<4I',*w)
    w=compress(w,pool*4)
    print(hex(t),', '.join('0x%08x'%v for v in w))
